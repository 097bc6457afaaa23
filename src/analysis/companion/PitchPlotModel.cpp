/*
 * Builds what the pitch window draws. load reads each listed file, tracks its pitch and builds
 * min/max pyramids for the samples and the voiced pitch. It then derives the Hz range and the
 * speaker median over all tracks together. setLearner tracks a recording, aligns it with one model
 * track and keeps it as the overlay. The overlay is shifted onto the speaker-median semitone
 * scale. longestSeconds and learnerStRange combine tracks and overlay for the painter.
 */
#include "analysis/companion/PitchPlotModel.h"

#include "analysis/companion/ContourAlignment.h"
#include "analysis/companion/PitchTracker.h"
#include "foundation/ApplicationContext.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

QColor PitchPlotModel::trackColour(int i)
{
    // Distinct on white and for the common colour-vision deficiencies.
    static const QColor colours[] = {QColor(0, 114, 178), QColor(213, 94, 0), QColor(0, 158, 115),
                                     QColor(204, 121, 167), QColor(86, 180, 233), QColor(230, 159, 0),
                                     QColor(90, 90, 90)};
    // Colours repeat after seven, so track 7 shares track 0's colour.
    return colours[i % int(std::size(colours))];
}

void PitchPlotModel::load(const QStringList &files)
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
        t.colour = trackColour(i);
        if (!t.sound.load(files[i], &t.problem)) {
            t.missing = true;
            // Missing either way; unreadable only when a file exists at the resolved path.
            t.unreadable = QFileInfo(resolvePathCase(files[i])).isFile();
        } else {
            t.contour = tracker.track(t.sound.samples(), t.sound.rate());
        }
        // Built for missing tracks too, where the pyramids are empty and peak stays 0.
        t.waveLevels.build(t.sound.samples(), false);
        // Zero Hz is a gap, so unvoiced frames do not drag the low end to 0.
        t.pitchLevels.build(t.contour.hz, true);
        const MinMaxPyramid::Range r = t.waveLevels.all();
        t.peak = r.empty() ? 0.0f : std::max(std::abs(r.lo), std::abs(r.hi));
        m_tracks.push_back(std::move(t));
    }
    m_hzLo = m_hzHi = 0;
    for (const PitchPlotTrack &t : m_tracks) {
        contours.push_back(&t.contour);
        const MinMaxPyramid::Range r = t.pitchLevels.all();
        if (r.empty())
            continue;
        // A low of 0 means no voiced track yet, so the first voiced track sets it.
        m_hzLo = m_hzLo > 0 ? std::min(m_hzLo, double(r.lo)) : r.lo;
        m_hzHi = std::max(m_hzHi, double(r.hi));
    }
    // Missing tracks have empty contours and add no frames to the median.
    m_medianHz = ::speakerMedianHz(contours);
}

QString PitchPlotTrack::caption() const
{
    if (!missing)
        return word;
    return word + (unreadable ? QStringLiteral(" (unreadable)") : QStringLiteral(" (missing)"));
}

double PitchPlotModel::longestSeconds() const
{
    double s = 0;
    for (const PitchPlotTrack &t : m_tracks)
        s = std::max(s, t.sound.seconds());
    if (m_learner && !m_learner->alignedTimes.empty())
        s = std::max(s, m_learner->alignedTimes.back());
    return s;
}

std::pair<double, double> PitchPlotModel::learnerStRange() const
{
    if (!m_learner)
        return {0, 0};
    const MinMaxPyramid::Range r = m_learner->alignedLevels.all();
    return r.empty() ? std::pair<double, double>{0, 0} : std::pair<double, double>{r.lo, r.hi};
}

bool PitchPlotModel::setLearner(int track, const SoundData &recording)
{
    // A missing track has no contour to compare with.
    if (track < 0 || track >= m_tracks.size() || m_tracks[track].missing)
        return false;
    LearnerOverlay o;
    o.track = track;
    o.sound = recording;
    o.contour = PitchTracker().track(recording.samples(), recording.rate());
    const ContourAlignment a = alignContours(m_tracks[track].contour, o.contour);
    if (a.times.empty())
        return false;
    // Drawn on the model's scale: the learner's shape, placed at the level the
    // model word has against the speaker's median.
    const double modelLevel = semitones(m_tracks[track].contour.medianHz(), m_medianHz);
    o.alignedTimes = a.times;
    o.alignedSt.resize(a.learnerSt.size());
    for (size_t k = 0; k < a.learnerSt.size(); ++k)
        o.alignedSt[k] = a.learnerSt[k] + modelLevel;
    // Zero is kept here because 0 semitones is a real value at the median; NaN pauses are still
    // left out.
    o.alignedLevels.build(o.alignedSt, false);
    o.closenessSt = a.meanAbsSt;
    o.coverage = a.coverage();
    o.comparedSeconds = a.comparedSeconds;
    o.verdict = closenessVerdict(a);
    // Only a successful comparison replaces the overlay; a failure leaves the previous one in
    // place.
    m_learner = std::move(o);
    return true;
}
