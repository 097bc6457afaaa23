/*
 * Builds the pitch window over a model loaded from the given files and keeps the word box, the
 * player, the recorder and the canvas in step. The word box gets one entry per track in track
 * order, so its current index is used directly as a track index everywhere. Play requests from the
 * button, a click on the canvas or a released slider all go through PlayTrack, which feeds the
 * track's samples to the stretch player at the slider's percent. Recording is watched by a 30 ms
 * timer. When it ends, the attempt is stored in the model as the learner for the selected track,
 * and the canvas is repainted to draw it.
 */
#include "analysis/companion/ui/frmPitchPlot.h"

#include "analysis/companion/ui/PitchPlotCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

frmPitchPlot::frmPitchPlot(const QStringList &files, QWidget *parent) : QWidget(parent)
{
    // The model is loaded first because the title, the word box and the canvas are all built from
    // its tracks.
    m_model.Load(files);
    QStringList words;
    for (const PitchPlotTrack &t : m_model.Tracks())
        words << t.word;
    setWindowTitle(QStringLiteral("Pitch - %1").arg(words.join(QStringLiteral(", "))));

    picPlot = new PitchPlotCanvas(m_model, this);
    chkHz = new QCheckBox(QStringLiteral("Hz"), this);
    chkHz->setToolTip(QStringLiteral("Show pitch in hertz instead of semitones from the speaker's median"));
    cboWord = new QComboBox(this);
    // Items are added in track order, which keeps combo index i equal to track i for SelectedTrack
    // and for the canvas's TrackClicked index.
    for (const PitchPlotTrack &t : m_model.Tracks())
        cboWord->addItem(t.missing ? t.word + QStringLiteral(" (missing)") : t.word);
    cmdPlay = new QPushButton(QStringLiteral("&Play"), this);
    sldSpeed = new QSlider(Qt::Horizontal, this);
    // The slider value is the replay percent itself; Speed returns it unchanged, so a value of 50
    // reaches the player as 50 and shows as "50 %".
    sldSpeed->setRange(25, 100);
    sldSpeed->setSingleStep(5);
    sldSpeed->setPageStep(25);
    sldSpeed->setValue(100);
    sldSpeed->setMinimumWidth(140);
    sldSpeed->setToolTip(QStringLiteral("Replay speed: slower keeps the pitch"));
    lblSpeed = new QLabel(this);
    cmdRecord = new QPushButton(QStringLiteral("&Record"), this);
    cmdRecord->setToolTip(QStringLiteral("Say the chosen word: your pitch is drawn over the model's"));
    lblCloseness = new QLabel(this);
    lblStatus = new QLabel(this);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Word:"), this));
    bar->addWidget(cboWord);
    bar->addWidget(cmdPlay);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Speed:"), this));
    bar->addWidget(sldSpeed);
    bar->addWidget(lblSpeed);
    bar->addSpacing(12);
    bar->addWidget(chkHz);
    bar->addSpacing(12);
    bar->addWidget(cmdRecord);
    bar->addWidget(lblCloseness, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(picPlot, 1);
    layout->addLayout(bar);
    layout->addWidget(lblStatus);
    // Called by hand because setValue(100) ran before valueChanged was connected, so the label
    // would otherwise start empty.
    UpdateSpeedLabel();

    // This timer only notices the end of a play: every 50 ms it checks the player and, once
    // nothing plays, stops itself and clears the "Playing" status. PlayTrack starts it.
    m_playWatch = new QTimer(this);
    m_playWatch->setInterval(50);
    connect(m_playWatch, &QTimer::timeout, this, [this] {
        if (!m_player.IsPlaying()) {
            m_playWatch->stop();
            lblStatus->clear();
        }
    });
    m_recordWatch = new QTimer(this);
    m_recordWatch->setInterval(30);
    connect(m_recordWatch, &QTimer::timeout, this, &frmPitchPlot::PollRecording);
    // The same button starts and stops a recording; StartRecording relabels it Stop and
    // PollRecording relabels it Record.
    connect(cmdRecord, &QPushButton::clicked, this, [this] {
        if (!m_recorder.IsRecording()) {
            StartRecording();
            return;
        }
        // Stopped by hand: what was recorded so far is compared.
        m_recorder.Stop();
        // Polled at once so a hand-stopped recording is compared without waiting for the next 30
        // ms tick.
        PollRecording();
    });
    // The learner is cleared only when it was compared with a different track; reselecting the
    // same word keeps the attempt drawn.
    connect(cboWord, &QComboBox::currentIndexChanged, this, [this] {
        // An attempt belongs to the word it was compared with.
        if (m_model.Learner() && m_model.Learner()->track != SelectedTrack()) {
            m_model.ClearLearner();
            lblCloseness->clear();
            picPlot->update();
        }
    });
    connect(chkHz, &QCheckBox::toggled, picPlot, &PitchPlotCanvas::SetShowHz);
    connect(picPlot, &PitchPlotCanvas::TrackClicked, this, [this](int i) {
        // Selecting first lets the word box's handler drop an attempt made for another word before
        // the clicked track plays.
        cboWord->setCurrentIndex(i);
        PlayTrack(i);
    });
    connect(cmdPlay, &QPushButton::clicked, this, [this] { PlayTrack(SelectedTrack()); });
    connect(sldSpeed, &QSlider::valueChanged, this, &frmPitchPlot::UpdateSpeedLabel);
    // Letting go of the slider plays the word at the new speed.
    connect(sldSpeed, &QSlider::sliderReleased, this, [this] { PlayTrack(SelectedTrack()); });
    // Adds 12 pixels for the 6-pixel margins on both sides, plus room below the canvas for the
    // control bar and the status line.
    resize(picPlot->sizeHint() + QSize(12, 70));
}

frmPitchPlot::~frmPitchPlot()
{
    // Recording and playback are stopped while the model and widgets they report to still exist.
    m_recorder.Stop();
    m_player.Stop();
}

int frmPitchPlot::SelectedTrack() const { return cboWord->currentIndex(); }

double frmPitchPlot::Speed() const { return sldSpeed->value(); }

void frmPitchPlot::UpdateSpeedLabel() { lblSpeed->setText(QStringLiteral("%1 %").arg(sldSpeed->value())); }

// Out-of-range indices fail silently. A track flagged missing shows its stored problem text
// instead of playing. Speed 75 shows "Playing <word> at 75 %" and emits PlayStarted(track, 75).
bool frmPitchPlot::PlayTrack(int iTrack)
{
    const auto &tracks = m_model.Tracks();
    if (iTrack < 0 || iTrack >= tracks.size())
        return false;
    const PitchPlotTrack &t = tracks[iTrack];
    if (t.missing) {
        lblStatus->setText(t.problem);
        return false;
    }
    QString err;
    if (!m_player.Start(t.sound.Samples(), t.sound.Rate(), Speed(), &err)) {
        lblStatus->setText(QStringLiteral("Cannot play %1: %2").arg(t.word, err));
        return false;
    }
    lblStatus->setText(QStringLiteral("Playing %1 at %2 %").arg(t.word).arg(Speed()));
    m_playWatch->start();
    emit PlayStarted(iTrack, Speed());
    return true;
}

bool frmPitchPlot::IsPlaying() { return m_player.IsPlaying(); }

bool frmPitchPlot::StartRecording()
{
    const int i = SelectedTrack();
    // A track flagged missing has no sound to line the attempt up with, so recording is refused
    // before the microphone is opened.
    if (i < 0 || m_model.Tracks()[i].missing) {
        lblStatus->setText(QStringLiteral("Choose a word that has a sound file to compare with."));
        return false;
    }
    // Playback is stopped before the recorder starts.
    m_player.Stop();
    QString err;
    if (!m_recorder.Start(&err)) {
        lblStatus->setText(QStringLiteral("Cannot record: %1").arg(err));
        return false;
    }
    cmdRecord->setText(QStringLiteral("&Stop"));
    lblStatus->setText(QStringLiteral("Recording: say \"%1\" now.").arg(m_model.Tracks()[i].word));
    m_recordWatch->start();
    return true;
}

// Keeps waiting while Poll reports true. Once it reports false, the timer and button are reset,
// and RecordingDone is emitted on both the silent and the compared path.
void frmPitchPlot::PollRecording()
{
    if (m_recorder.Poll())
        return;
    m_recordWatch->stop();
    cmdRecord->setText(QStringLiteral("&Record"));
    // With no voice heard, the model and the closeness label keep whatever attempt they had
    // before.
    if (!m_recorder.VoiceHeard()) {
        lblStatus->setText(QStringLiteral("No voice was heard. Check the microphone and try again."));
        emit RecordingDone();
        return;
    }
    clsSoundData rec;
    // The samples are wrapped at the recorder's fixed rate so the model can analyse them like a
    // loaded sound file.
    rec.Assign(m_recorder.Samples(), clsLearnerRecorder::Rate);
    ShowLearner(rec);
    emit RecordingDone();
}

void frmPitchPlot::ShowLearner(const clsSoundData &recording)
{
    const int i = SelectedTrack();
    // SetLearner fails when no pitch is found; the label is cleared and the canvas repainted so no
    // stale figure stays next to the drawing.
    if (!m_model.SetLearner(i, recording)) {
        lblCloseness->clear();
        lblStatus->setText(QStringLiteral("No pitch was found in the recording: say the word with your voice, not whispered."));
        picPlot->update();
        return;
    }
    const double d = m_model.Learner()->closenessSt;
    // closenessSt is shown with one decimal, so 1.26 reads "1.3 semitones".
    lblCloseness->setText(QStringLiteral("Your pitch is %1 semitones from the model's on average")
                              .arg(QString::number(d, 'f', 1)));
    lblCloseness->setToolTip(QStringLiteral("Mean absolute difference over the aligned voiced frames, each voice "
                                            "measured from its own median: under 1 is close, over 3 is another tune."));
    lblStatus->setText(QStringLiteral("Dashed line: your recording, lined up with \"%1\".").arg(m_model.Tracks()[i].word));
    picPlot->update();
}
