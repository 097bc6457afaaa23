#include "analysis/companion/ui/PitchPlotWindow.h"

#include "analysis/companion/ContourAlignment.h"
#include "analysis/companion/ui/PitchPlotCanvas.h"
#include "foundation/ClockTimer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

PitchPlotWindow::PitchPlotWindow(const QStringList &files, QWidget *parent) : QWidget(parent)
{
    m_model.Load(files);
    QStringList words;
    for (const PitchPlotTrack &t : m_model.Tracks())
        words << t.word;
    setWindowTitle(QStringLiteral("Pitch - %1").arg(words.join(QStringLiteral(", "))));

    picPlot = new PitchPlotCanvas(m_model, this);
    chkHz = new QCheckBox(QStringLiteral("Hz"), this);
    chkHz->setToolTip(QStringLiteral("Show pitch in hertz instead of semitones from the speaker's median"));
    cboWord = new QComboBox(this);
    // Long file names must not push the window wider than the screen.
    cboWord->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboWord->setMinimumContentsLength(14);
    for (const PitchPlotTrack &t : m_model.Tracks()) {
        cboWord->addItem(t.Caption());
        cboWord->setItemData(cboWord->count() - 1, t.missing ? t.problem : t.file, Qt::ToolTipRole);
    }
    cmdPlay = new QPushButton(QStringLiteral("&Play"), this);
    sldSpeed = new QSlider(Qt::Horizontal, this);
    sldSpeed->setRange(25, 100);
    sldSpeed->setSingleStep(5);
    sldSpeed->setPageStep(25);
    sldSpeed->setValue(100);
    sldSpeed->setMinimumWidth(140);
    sldSpeed->setToolTip(QStringLiteral("Replay speed: slower keeps the pitch"));
    lblSpeed = new QLabel(this);
    cmdRecord = new QPushButton(QStringLiteral("&Record"), this);
    cmdRecord->setToolTip(QStringLiteral("Say the chosen word: your pitch is drawn over the model's"));
    // Both wrap: a long figure or message makes the window taller, never wider.
    lblCloseness = new QLabel(this);
    lblCloseness->setWordWrap(true);
    lblStatus = new QLabel(this);
    lblStatus->setWordWrap(true);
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
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(picPlot, 1);
    layout->addLayout(bar);
    layout->addWidget(lblCloseness);
    layout->addWidget(lblStatus);
    UpdateSpeedLabel();

    // Often enough for the cursor to move smoothly.
    m_playWatch = new ClockTimer(this);
    m_playWatch->setInterval(30);
    connect(m_playWatch, &ClockTimer::timeout, this, &PitchPlotWindow::UpdateCursor);
    m_recordWatch = new QTimer(this);
    m_recordWatch->setInterval(30);
    connect(m_recordWatch, &QTimer::timeout, this, &PitchPlotWindow::PollRecording);
    connect(cmdRecord, &QPushButton::clicked, this, [this] {
        if (!m_recorder.IsRecording()) {
            StartRecording();
            return;
        }
        // Stopped by hand: what was recorded so far is compared.
        m_recorder.Stop();
        PollRecording();
    });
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
        cboWord->setCurrentIndex(i);
        PlayTrack(i);
    });
    connect(cmdPlay, &QPushButton::clicked, this, [this] { PlayTrack(SelectedTrack()); });
    connect(sldSpeed, &QSlider::valueChanged, this, &PitchPlotWindow::UpdateSpeedLabel);
    // Letting go of the slider plays the word at the new speed.
    connect(sldSpeed, &QSlider::sliderReleased, this, [this] { PlayTrack(SelectedTrack()); });
    resize(picPlot->sizeHint() + QSize(12, 90));
}

PitchPlotWindow::~PitchPlotWindow()
{
    m_recorder.Stop();
    m_player.Stop();
}

int PitchPlotWindow::SelectedTrack() const { return cboWord->currentIndex(); }

double PitchPlotWindow::Speed() const { return sldSpeed->value(); }

void PitchPlotWindow::UpdateSpeedLabel() { lblSpeed->setText(QStringLiteral("%1 %").arg(sldSpeed->value())); }

bool PitchPlotWindow::PlayTrack(int iTrack)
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
    m_playingTrack = iTrack;
    picPlot->SetCursor(iTrack, 0);
    m_playWatch->start();
    emit PlayStarted(iTrack, Speed());
    return true;
}

bool PitchPlotWindow::IsPlaying() { return m_player.IsPlaying(); }

void PitchPlotWindow::UpdateCursor()
{
    const double at = m_player.PlayedSeconds();
    if (at < 0) {
        m_playWatch->stop();
        m_playingTrack = -1;
        picPlot->SetCursor(-1, 0);
        lblStatus->clear();
        return;
    }
    picPlot->SetCursor(m_playingTrack, at);
}

bool PitchPlotWindow::StartRecording()
{
    const int i = SelectedTrack();
    if (i < 0 || m_model.Tracks()[i].missing) {
        lblStatus->setText(QStringLiteral("Choose a word that has a sound file to compare with."));
        return false;
    }
    m_player.Stop();
    UpdateCursor();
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

void PitchPlotWindow::PollRecording()
{
    if (m_recorder.Poll())
        return;
    m_recordWatch->stop();
    cmdRecord->setText(QStringLiteral("&Record"));
    if (!m_recorder.VoiceHeard()) {
        lblStatus->setText(QStringLiteral("No voice was heard. Check the microphone and try again."));
        emit RecordingDone();
        return;
    }
    SoundData rec;
    rec.Assign(m_recorder.Samples(), LearnerRecorder::Rate);
    ShowLearner(rec);
    emit RecordingDone();
}

void PitchPlotWindow::ShowLearner(const SoundData &recording)
{
    const int i = SelectedTrack();
    if (!m_model.SetLearner(i, recording)) {
        lblCloseness->clear();
        lblStatus->setText(QStringLiteral("No pitch was found in the recording: say the word with your voice, not whispered."));
        picPlot->update();
        return;
    }
    const LearnerOverlay &o = *m_model.Learner();
    if (o.closenessSt < 0)
        lblCloseness->setText(QStringLiteral("Your pitch: %1.").arg(o.verdict));
    else
        lblCloseness->setText(QStringLiteral("Your pitch is %1 semitones from the model's on average: %2 "
                                             "(compared over %3 s, %4 % of the model's voiced part).")
                                  .arg(QString::number(o.closenessSt, 'f', 1), o.verdict,
                                       QString::number(o.comparedSeconds, 'f', 2))
                                  .arg(std::lround(o.coverage * 100)));
    lblCloseness->setToolTip(
        QStringLiteral("Mean absolute difference over the frames voiced in both, once lined up, each voice measured "
                       "from its own median: under 1 is close, over 3 is another tune. Unvoiced stretches up to "
                       "%1 s are bridged in the drawing but not scored; with under half of the model's voiced part "
                       "compared there is too little to judge.")
            .arg(kBridgeSeconds));
    lblStatus->setText(QStringLiteral("Dashed line: your recording, lined up with \"%1\".").arg(m_model.Tracks()[i].word));
    picPlot->update();
}
