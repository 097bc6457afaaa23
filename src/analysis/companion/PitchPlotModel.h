#pragma once
// What the pitch window shows: for every audio file of the list its sound,
// its pitch contour and a colour, the speaker's median that the semitone
// scale is measured from, and the learner's aligned attempt when there is one.
#include "analysis/companion/MinMaxPyramid.h"
#include "analysis/companion/PitchContour.h"
#include "analysis/companion/SoundData.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

struct PitchPlotTrack {
    QString file;    // as the list names it
    QString word;    // the file name without its extension
    QColor colour;
    bool missing = false;    // not found or not readable: nothing to show or play
    bool unreadable = false; // there, but could not be read
    QString problem;         // why, when missing
    SoundData sound;
    PitchContour contour;
    // Extremes of the samples and of the voiced pitch, for drawing long files.
    MinMaxPyramid waveLevels, pitchLevels;
    float peak = 0; // of the samples, absolute
    // "(missing)" or "(unreadable)" after the word, or the word alone.
    QString caption() const;
};

// The learner's recording drawn over one of the model's tracks.
struct LearnerOverlay {
    int track = -1;            // the model track it was compared with
    SoundData sound;
    PitchContour contour;   // as tracked, in the learner's own time
    // The learner's contour in the model's time, on the model's semitone
    // scale; NaN where either side pauses.
    std::vector<double> alignedTimes, alignedSt;
    MinMaxPyramid alignedLevels;
    double closenessSt = -1;   // mean absolute difference; < 0 when not computable
    double coverage = 0;       // share of the model's voiced frames compared
    double comparedSeconds = 0;
    QString verdict;           // "close", "another tune", ...
};

class PitchPlotModel {
public:
    // Reads every file and tracks its pitch. Missing files stay in the list.
    void load(const QStringList &files);

    const QVector<PitchPlotTrack> &tracks() const { return m_tracks; }
    double speakerMedianHz() const { return m_medianHz; }
    double longestSeconds() const;
    // The range of pitch over all voiced frames of the files, in Hz; 0, 0
    // when none is voiced.
    std::pair<double, double> hzRange() const { return {m_hzLo, m_hzHi}; }
    // The range of the learner's aligned contour on the semitone scale.
    std::pair<double, double> learnerStRange() const;

    // Compares a recording with track track and keeps it as the overlay.
    // False when either side has no voiced frame to compare.
    bool setLearner(int track, const SoundData &recording);
    const std::optional<LearnerOverlay> &learner() const { return m_learner; }
    void clearLearner() { m_learner.reset(); }

    static QColor trackColour(int i);

private:
    QVector<PitchPlotTrack> m_tracks;
    double m_medianHz = 0;
    double m_hzLo = 0, m_hzHi = 0;
    std::optional<LearnerOverlay> m_learner;
};
