/*
 * Builds what the pitch window draws. Load reads each listed file, tracks its pitch and takes the
 * speaker's median over all contours. SetLearner tracks a recording, aligns it with one model
 * track and stores it, shifted to the model word's level. Load clears any overlay, so SetLearner
 * must follow the Load whose track indices it uses.
 */
#include "analysis/companion/clsPitchPlotModel.h"

#include "analysis/companion/basContourAlignment.h"
#include "analysis/companion/clsPitchTracker.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

// For a non-negative i, colours repeat every seven tracks.
QColor clsPitchPlotModel::TrackColour(int i)
{
    // Distinct on white and for the common colour-vision deficiencies.
    static const QColor colours[] = {QColor(0, 114, 178), QColor(213, 94, 0), QColor(0, 158, 115),
                                     QColor(204, 121, 167), QColor(86, 180, 233), QColor(230, 159, 0),
                                     QColor(90, 90, 90)};
    return colours[i % int(std::size(colours))];
}

void clsPitchPlotModel::Load(const QStringList &files)
{
    m_tracks.clear();
    m_learner.reset();
    const clsPitchTracker tracker;
    std::vector<const clsPitchContour *> contours;
    for (int i = 0; i < files.size(); ++i) {
        PitchPlotTrack t;
        t.file = files[i];
        t.word = QFileInfo(files[i]).completeBaseName();
        if (t.word.isEmpty())
            t.word = files[i];
        t.colour = TrackColour(i);
        // A file that fails to load stays in the list with an empty contour and its reason in
        // problem, so track indices match the file list.
        if (!t.sound.Load(files[i], &t.problem))
            t.missing = true;
        else
            t.contour = tracker.Track(t.sound.Samples(), t.sound.Rate());
        m_tracks.push_back(std::move(t));
    }
    // Pointers are taken only after every push_back, since growing m_tracks may move earlier
    // tracks.
    for (const PitchPlotTrack &t : m_tracks)
        contours.push_back(&t.contour);
    m_medianHz = ::SpeakerMedianHz(contours);
}

double clsPitchPlotModel::LongestSeconds() const
{
    double s = 0;
    for (const PitchPlotTrack &t : m_tracks)
        s = std::max(s, t.sound.Seconds());
    if (m_learner)
        for (double t : m_learner->alignedTimes)
            s = std::max(s, t);
    return s;
}

std::pair<double, double> clsPitchPlotModel::HzRange() const
{
    double lo = 0, hi = 0;
    for (const PitchPlotTrack &t : m_tracks)
        for (double f : t.contour.hz)
            if (f > 0) {
                // lo of 0 means no voiced frame has been seen yet; with none anywhere, the range
                // is {0, 0}.
                lo = lo > 0 ? std::min(lo, f) : f;
                hi = std::max(hi, f);
            }
    return {lo, hi};
}

bool clsPitchPlotModel::SetLearner(int iTrack, const clsSoundData &recording)
{
    if (iTrack < 0 || iTrack >= m_tracks.size() || m_tracks[iTrack].missing)
        return false;
    LearnerOverlay o;
    o.track = iTrack;
    o.sound = recording;
    o.contour = clsPitchTracker().Track(recording.Samples(), recording.Rate());
    const ContourAlignment a = AlignContours(m_tracks[iTrack].contour, o.contour);
    // A negative meanAbsSt means a side had no voiced frame; the previous overlay is then kept.
    if (a.meanAbsSt < 0)
        return false;
    // Drawn on the model's scale: the learner's shape, placed at the level the
    // model word has against the speaker's median.
    const double modelLevel = Semitones(m_tracks[iTrack].contour.MedianHz(), m_medianHz);
    o.alignedTimes = a.times;
    o.alignedSt.resize(a.learnerSt.size());
    for (size_t k = 0; k < a.learnerSt.size(); ++k)
        o.alignedSt[k] = a.learnerSt[k] + modelLevel;
    o.closenessSt = a.meanAbsSt;
    m_learner = std::move(o);
    return true;
}
