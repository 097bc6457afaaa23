#pragma once
// The pitch window: waveform and pitch contour of every file of the list,
// a legend naming each file's word, a switch between semitones and Hz, a
// slider for the speed of replay, a click on a contour or waveform to hear
// that file at that speed, and Record: the learner's attempt drawn over the
// chosen word with a figure of how close it came.
#include "analysis/companion/LearnerRecorder.h"
#include "analysis/companion/PitchPlotModel.h"
#include "analysis/companion/StretchPlayer.h"

#include <QWidget>

class PitchPlotCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class ClockTimer;

class PitchPlotWindow : public QWidget {
    Q_OBJECT
public:
    explicit PitchPlotWindow(const QStringList &files, QWidget *parent = nullptr);
    ~PitchPlotWindow() override;

    const PitchPlotModel &Model() const { return m_model; }
    // Plays file iTrack at the slider's speed; false when it cannot be played.
    bool PlayTrack(int iTrack);
    bool IsPlaying();
    // Moves the playback cursor to where the sound is (run by the clock
    // while a file plays); hides it once the play has ended.
    void UpdateCursor();
    int SelectedTrack() const;
    double Speed() const;
    // Records the learner and draws the attempt over the selected word.
    bool StartRecording();
    bool IsRecording() const { return m_recorder.IsRecording(); }
    // Compares a recording with the selected word as if just recorded.
    void ShowLearner(const SoundData &recording);

    PitchPlotCanvas *picPlot = nullptr;
    QCheckBox *chkHz = nullptr;
    QSlider *sldSpeed = nullptr;
    QLabel *lblSpeed = nullptr;
    QComboBox *cboWord = nullptr;
    QPushButton *cmdPlay = nullptr;
    QPushButton *cmdRecord = nullptr;
    QLabel *lblCloseness = nullptr;
    QLabel *lblStatus = nullptr;

signals:
    void PlayStarted(int iTrack, double dSpeedPercent);
    void RecordingDone();

private:
    void UpdateSpeedLabel();
    void PollRecording();

    PitchPlotModel m_model;
    StretchPlayer m_player;
    LearnerRecorder m_recorder;
    ClockTimer *m_playWatch = nullptr;
    int m_playingTrack = -1;
    QTimer *m_recordWatch = nullptr;
};
