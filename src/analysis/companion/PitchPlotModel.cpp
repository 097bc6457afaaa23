#include "analysis/companion/PitchPlotModel.h"

#include "analysis/companion/ContourAlignment.h"
#include "analysis/companion/PitchTracker.h"
#include "foundation/ApplicationContext.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

QColor PitchPlotModel::TrackColour(int i)
{
    // Distinct on white and for the common colour-vision deficiencies.
    static const QColor colours[] = {QColor(0, 114, 178), QColor(213, 94, 0), QColor(0, 158, 115),
                                     QColor(204, 121, 167), QColor(86, 180, 233), QColor(230, 159, 0),
                                     QColor(90, 90, 90)};
    return colours[i % int(std::size(colours))];
}

void PitchPlotModel::Load(const QStringList &files)
{
    m_tracks.clear();
    m_learner.reset();
    const PitchTracker tracker;
    std::vector<const PitchContour *> contours;
    for (int i = 0; i < files.size(); ++i) {
        PitchPlotTrack t;
        t.file = files[i];
        t.word = QFileInfo(files[i]).completeBaseName();
        if (t.word.isEmpty())
            t.word = files[i];
        t.colour = TrackColour(i);
        if (!t.sound.Load(files[i], &t.problem)) {
            t.missing = true;
            t.unreadable = QFileInfo(ResolvePathCase(files[i])).isFile();
        } else {
            t.contour = tracker.Track(t.sound.Samples(), t.sound.Rate());
        }
        t.waveLevels.Build(t.sound.Samples(), false);
        t.pitchLevels.Build(t.contour.hz, true);
        const MinMaxPyramid::Range r = t.waveLevels.All();
        t.peak = r.Empty() ? 0.0f : std::max(std::abs(r.lo), std::abs(r.hi));
        m_tracks.push_back(std::move(t));
    }
    m_hzLo = m_hzHi = 0;
    for (const PitchPlotTrack &t : m_tracks) {
        contours.push_back(&t.contour);
        const MinMaxPyramid::Range r = t.pitchLevels.All();
        if (r.Empty())
            continue;
        m_hzLo = m_hzLo > 0 ? std::min(m_hzLo, double(r.lo)) : r.lo;
        m_hzHi = std::max(m_hzHi, double(r.hi));
    }
    m_medianHz = ::SpeakerMedianHz(contours);
}

QString PitchPlotTrack::Caption() const
{
    if (!missing)
        return word;
    return word + (unreadable ? QStringLiteral(" (unreadable)") : QStringLiteral(" (missing)"));
}

double PitchPlotModel::LongestSeconds() const
{
    double s = 0;
    for (const PitchPlotTrack &t : m_tracks)
        s = std::max(s, t.sound.Seconds());
    if (m_learner && !m_learner->alignedTimes.empty())
        s = std::max(s, m_learner->alignedTimes.back());
    return s;
}

std::pair<double, double> PitchPlotModel::LearnerStRange() const
{
    if (!m_learner)
        return {0, 0};
    const MinMaxPyramid::Range r = m_learner->alignedLevels.All();
    return r.Empty() ? std::pair<double, double>{0, 0} : std::pair<double, double>{r.lo, r.hi};
}

bool PitchPlotModel::SetLearner(int iTrack, const SoundData &recording)
{
    if (iTrack < 0 || iTrack >= m_tracks.size() || m_tracks[iTrack].missing)
        return false;
    LearnerOverlay o;
    o.track = iTrack;
    o.sound = recording;
    o.contour = PitchTracker().Track(recording.Samples(), recording.Rate());
    const ContourAlignment a = AlignContours(m_tracks[iTrack].contour, o.contour);
    if (a.times.empty())
        return false;
    // Drawn on the model's scale: the learner's shape, placed at the level the
    // model word has against the speaker's median.
    const double modelLevel = Semitones(m_tracks[iTrack].contour.MedianHz(), m_medianHz);
    o.alignedTimes = a.times;
    o.alignedSt.resize(a.learnerSt.size());
    for (size_t k = 0; k < a.learnerSt.size(); ++k)
        o.alignedSt[k] = a.learnerSt[k] + modelLevel;
    o.alignedLevels.Build(o.alignedSt, false);
    o.closenessSt = a.meanAbsSt;
    o.coverage = a.Coverage();
    o.comparedSeconds = a.comparedSeconds;
    o.verdict = ClosenessVerdict(a);
    m_learner = std::move(o);
    return true;
}
