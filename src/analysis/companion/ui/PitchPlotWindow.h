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

    const PitchPlotModel &model() const { return m_model; }
    // Plays file track at the slider's speed; false when it cannot be played.
    bool playTrack(int track);
    bool isPlaying();
    // Moves the playback cursor to where the sound is (run by the clock
    // while a file plays); hides it once the play has ended.
    void updateCursor();
    int selectedTrack() const;
    double speed() const;
    // Records the learner and draws the attempt over the selected word.
    bool startRecording();
    bool isRecording() const { return m_recorder.isRecording(); }
    // Compares a recording with the selected word as if just recorded.
    void showLearner(const SoundData &recording);

    PitchPlotCanvas *plotView = nullptr;
    QCheckBox *hzCheckBox = nullptr;
    QSlider *sldSpeed = nullptr;
    QLabel *speedLabel = nullptr;
    QComboBox *wordCombo = nullptr;
    QPushButton *playButton = nullptr;
    QPushButton *recordButton = nullptr;
    QLabel *closenessLabel = nullptr;
    QLabel *statusLabel = nullptr;

signals:
    void playStarted(int track, double speedPercent);
    void recordingDone();

private:
    void updateSpeedLabel();
    void pollRecording();

    PitchPlotModel m_model;
    StretchPlayer m_player;
    LearnerRecorder m_recorder;
    ClockTimer *m_playWatch = nullptr;
    int m_playingTrack = -1;
    QTimer *m_recordWatch = nullptr;
};
