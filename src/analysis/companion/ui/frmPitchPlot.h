#pragma once
// The pitch window: waveform and pitch contour of every file of the list,
// a legend naming each file's word, a switch between semitones and Hz, a
// slider for the speed of replay, and a click on a contour or waveform to
// hear that file at that speed.
#include "analysis/companion/clsPitchPlotModel.h"
#include "analysis/companion/clsStretchPlayer.h"

#include <QWidget>

class PitchPlotCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

class frmPitchPlot : public QWidget {
    Q_OBJECT
public:
    explicit frmPitchPlot(const QStringList &files, QWidget *parent = nullptr);
    ~frmPitchPlot() override;

    const clsPitchPlotModel &Model() const { return m_model; }
    // Plays file iTrack at the slider's speed; false when it cannot be played.
    bool PlayTrack(int iTrack);
    bool IsPlaying();
    int SelectedTrack() const;
    double Speed() const;

    PitchPlotCanvas *picPlot = nullptr;
    QCheckBox *chkHz = nullptr;
    QSlider *sldSpeed = nullptr;
    QLabel *lblSpeed = nullptr;
    QComboBox *cboWord = nullptr;
    QPushButton *cmdPlay = nullptr;
    QLabel *lblStatus = nullptr;

signals:
    void PlayStarted(int iTrack, double dSpeedPercent);

private:
    void UpdateSpeedLabel();

    clsPitchPlotModel m_model;
    clsStretchPlayer m_player;
    QTimer *m_playWatch = nullptr;
};
