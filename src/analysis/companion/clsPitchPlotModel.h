#pragma once
// What the pitch window shows: for every audio file of the list its sound,
// its pitch contour and a colour, the speaker's median that the semitone
// scale is measured from, and the learner's aligned attempt when there is one.
#include "analysis/companion/clsPitchContour.h"
#include "analysis/companion/clsSoundData.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct PitchPlotTrack {
    QString file;    // as the list names it
    QString word;    // the file name without its extension
    QColor colour;
    bool missing = false; // not found or not readable
    QString problem;      // why, when missing
    clsSoundData sound;
    clsPitchContour contour;
};

// The learner's recording drawn over one of the model's tracks.
struct LearnerOverlay {
    int track = -1;            // the model track it was compared with
    clsSoundData sound;
    clsPitchContour contour;   // as tracked, in the learner's own time
    // The learner's contour in the model's time, in semitones from the
    // learner's own median; NaN where nothing is aligned.
    std::vector<double> alignedTimes, alignedSt;
    double closenessSt = -1;   // mean absolute difference; < 0 when not computable
};

class clsPitchPlotModel {
public:
    // Reads every file and tracks its pitch. Missing files stay in the list.
    void Load(const QStringList &files);

    const QVector<PitchPlotTrack> &Tracks() const { return m_tracks; }
    double SpeakerMedianHz() const { return m_medianHz; }
    double LongestSeconds() const;
    // The range of pitch over all voiced frames, in Hz (model and learner).
    std::pair<double, double> HzRange() const;

    // Compares a recording with track iTrack and keeps it as the overlay.
    // False when either side has no voiced frame to compare.
    bool SetLearner(int iTrack, const clsSoundData &recording);
    const std::optional<LearnerOverlay> &Learner() const { return m_learner; }
    void ClearLearner() { m_learner.reset(); }

    static QColor TrackColour(int i);

private:
    QVector<PitchPlotTrack> m_tracks;
    double m_medianHz = 0;
    std::optional<LearnerOverlay> m_learner;
};
