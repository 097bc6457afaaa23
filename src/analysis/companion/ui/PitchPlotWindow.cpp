/*
 * A window that shows the pitch of the given files and plays a chosen one at 25–100 % speed with a
 * moving cursor. It also records the learner and draws their pitch over the chosen word. The model
 * is loaded once in the constructor. Canvas clicks, the Play button and the slider release all
 * lead to playTrack, which starts m_player and the 30 ms cursor timer. updateCursor stops that
 * timer once playedSeconds turns negative. Recording runs through startRecording, a 30 ms poll of
 * m_recorder, and showLearner, which gives the take to the model and reports its closeness.
 */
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
    // Each track's index is also its row in the word box, which is how clicks and selection map to
    // tracks.
    m_model.load(files);
    QStringList words;
    for (const PitchPlotTrack &t : m_model.tracks())
        words << t.word;
    // For the words rain and wind the title reads "Pitch - rain, wind".
    setWindowTitle(QStringLiteral("Pitch - %1").arg(words.join(QStringLiteral(", "))));

    plotView = new PitchPlotCanvas(m_model, this);
    hzCheckBox = new QCheckBox(QStringLiteral("Hz"), this);
    hzCheckBox->setToolTip(QStringLiteral("Show pitch in hertz instead of semitones from the speaker's median"));
    wordCombo = new QComboBox(this);
    // Long file names must not push the window wider than the screen.
    wordCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    wordCombo->setMinimumContentsLength(14);
    for (const PitchPlotTrack &t : m_model.tracks()) {
        wordCombo->addItem(t.caption());
        // Each entry's tooltip is the file's problem when it is missing, otherwise its path.
        wordCombo->setItemData(wordCombo->count() - 1, t.missing ? t.problem : t.file, Qt::ToolTipRole);
    }
    playButton = new QPushButton(QStringLiteral("&Play"), this);
    sldSpeed = new QSlider(Qt::Horizontal, this);
    // The slider value is handed to the player as the speed percent, so 25 plays at a quarter
    // speed.
    sldSpeed->setRange(25, 100);
    sldSpeed->setSingleStep(5);
    sldSpeed->setPageStep(25);
    sldSpeed->setValue(100);
    sldSpeed->setMinimumWidth(140);
    sldSpeed->setToolTip(QStringLiteral("Replay speed: slower keeps the pitch"));
    speedLabel = new QLabel(this);
    recordButton = new QPushButton(QStringLiteral("&Record"), this);
    recordButton->setToolTip(QStringLiteral("Say the chosen word: your pitch is drawn over the model's"));
    // Both wrap: a long figure or message makes the window taller, never wider.
    closenessLabel = new QLabel(this);
    closenessLabel->setWordWrap(true);
    statusLabel = new QLabel(this);
    statusLabel->setWordWrap(true);
    // The status text can be selected with the mouse, for instance to copy an error.
    statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Word:"), this));
    bar->addWidget(wordCombo);
    bar->addWidget(playButton);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Speed:"), this));
    bar->addWidget(sldSpeed);
    bar->addWidget(speedLabel);
    bar->addSpacing(12);
    bar->addWidget(hzCheckBox);
    bar->addSpacing(12);
    bar->addWidget(recordButton);
    bar->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(plotView, 1);
    layout->addLayout(bar);
    layout->addWidget(closenessLabel);
    layout->addWidget(statusLabel);
    // Shows "100 %" before the slider first moves.
    updateSpeedLabel();

    // Often enough for the cursor to move smoothly.
    m_playWatch = new ClockTimer(this);
    m_playWatch->setInterval(30);
    connect(m_playWatch, &ClockTimer::timeout, this, &PitchPlotWindow::updateCursor);
    m_recordWatch = new QTimer(this);
    m_recordWatch->setInterval(30);
    connect(m_recordWatch, &QTimer::timeout, this, &PitchPlotWindow::pollRecording);
    // One button both starts and stops a take, depending on whether the recorder is running.
    connect(recordButton, &QPushButton::clicked, this, [this] {
        if (!m_recorder.isRecording()) {
            startRecording();
            return;
        }
        // Stopped by hand: what was recorded so far is compared.
        m_recorder.stop();
        // pollRecording runs at once instead of waiting for the timer's next tick.
        pollRecording();
    });
    connect(wordCombo, &QComboBox::currentIndexChanged, this, [this] {
        // An attempt belongs to the word it was compared with.
        if (m_model.learner() && m_model.learner()->track != selectedTrack()) {
            m_model.clearLearner();
            closenessLabel->clear();
            plotView->update();
        }
    });
    connect(hzCheckBox, &QCheckBox::toggled, plotView, &PitchPlotCanvas::setShowHz);
    // A click on the plot selects that word, which also clears another word's overlay through the
    // handler above, and then plays it.
    connect(plotView, &PitchPlotCanvas::trackClicked, this, [this](int i) {
        wordCombo->setCurrentIndex(i);
        playTrack(i);
    });
    connect(playButton, &QPushButton::clicked, this, [this] { playTrack(selectedTrack()); });
    connect(sldSpeed, &QSlider::valueChanged, this, &PitchPlotWindow::updateSpeedLabel);
    // Letting go of the slider plays the word at the new speed.
    connect(sldSpeed, &QSlider::sliderReleased, this, [this] { playTrack(selectedTrack()); });
    // Room for the controls: 12 px of margins across, and 90 px of height for the bar and both
    // labels.
    resize(plotView->sizeHint() + QSize(12, 90));
}

PitchPlotWindow::~PitchPlotWindow()
{
    // Both are stopped in the body, while the rest of the window still exists.
    m_recorder.stop();
    m_player.stop();
}

int PitchPlotWindow::selectedTrack() const { return wordCombo->currentIndex(); }

double PitchPlotWindow::speed() const { return sldSpeed->value(); }

void PitchPlotWindow::updateSpeedLabel() { speedLabel->setText(QStringLiteral("%1 %").arg(sldSpeed->value())); }

bool PitchPlotWindow::playTrack(int track)
{
    const auto &tracks = m_model.tracks();
    // An out-of-range index, such as -1 from an empty word box, plays nothing.
    if (track < 0 || track >= tracks.size())
        return false;
    const PitchPlotTrack &t = tracks[track];
    if (t.missing) {
        statusLabel->setText(t.problem);
        return false;
    }
    QString err;
    if (!m_player.start(t.sound.samples(), t.sound.rate(), speed(), &err)) {
        statusLabel->setText(QStringLiteral("Cannot play %1: %2").arg(t.word, err));
        return false;
    }
    statusLabel->setText(QStringLiteral("Playing %1 at %2 %").arg(t.word).arg(speed()));
    m_playingTrack = track;
    // The cursor is placed at 0 at once rather than at the first timer tick.
    plotView->setPlayCursor(track, 0);
    m_playWatch->start();
    emit playStarted(track, speed());
    return true;
}

bool PitchPlotWindow::isPlaying() { return m_player.isPlaying(); }

void PitchPlotWindow::updateCursor()
{
    const double at = m_player.playedSeconds();
    // A negative position means nothing plays, so the timer stops and the cursor and status are
    // cleared.
    if (at < 0) {
        m_playWatch->stop();
        m_playingTrack = -1;
        plotView->setPlayCursor(-1, 0);
        statusLabel->clear();
        return;
    }
    plotView->setPlayCursor(m_playingTrack, at);
}

bool PitchPlotWindow::startRecording()
{
    const int i = selectedTrack();
    // A missing file has no pitch to compare with, so no take is started.
    if (i < 0 || m_model.tracks()[i].missing) {
        statusLabel->setText(QStringLiteral("Choose a word that has a sound file to compare with."));
        return false;
    }
    // Playback is stopped first, then updateCursor runs once to bring the cursor and status up to
    // date.
    m_player.stop();
    updateCursor();
    QString err;
    if (!m_recorder.start(&err)) {
        statusLabel->setText(QStringLiteral("Cannot record: %1").arg(err));
        return false;
    }
    recordButton->setText(QStringLiteral("&Stop"));
    statusLabel->setText(QStringLiteral("Recording: say \"%1\" now.").arg(m_model.tracks()[i].word));
    m_recordWatch->start();
    return true;
}

void PitchPlotWindow::pollRecording()
{
    // True from poll means the take is still going; anything else ends it here.
    if (m_recorder.poll())
        return;
    m_recordWatch->stop();
    recordButton->setText(QStringLiteral("&Record"));
    // With no voice nothing is compared, but recordingDone is still emitted.
    if (!m_recorder.voiceHeard()) {
        statusLabel->setText(QStringLiteral("No voice was heard. Check the microphone and try again."));
        emit recordingDone();
        return;
    }
    SoundData rec;
    // The take is stored at the recorder's fixed rate.
    rec.assign(m_recorder.samples(), LearnerRecorder::rate);
    showLearner(rec);
    emit recordingDone();
}

void PitchPlotWindow::showLearner(const SoundData &recording)
{
    const int i = selectedTrack();
    // A false result means no pitch was found; the closeness text is cleared and the canvas
    // repainted.
    if (!m_model.setLearner(i, recording)) {
        closenessLabel->clear();
        statusLabel->setText(QStringLiteral("No pitch was found in the recording: say the word with your voice, not whispered."));
        plotView->update();
        return;
    }
    const LearnerOverlay &o = *m_model.learner();
    // A negative closeness carries no figure, so only the verdict is shown; otherwise 1.23
    // semitones shows as 1.2 and a coverage of 0.756 as 76 %.
    if (o.closenessSt < 0)
        closenessLabel->setText(QStringLiteral("Your pitch: %1.").arg(o.verdict));
    else
        closenessLabel->setText(QStringLiteral("Your pitch is %1 semitones from the model's on average: %2 "
                                             "(compared over %3 s, %4 % of the model's voiced part).")
                                  .arg(QString::number(o.closenessSt, 'f', 1), o.verdict,
                                       QString::number(o.comparedSeconds, 'f', 2))
                                  .arg(std::lround(o.coverage * 100)));
    closenessLabel->setToolTip(
        QStringLiteral("Mean absolute difference over the frames voiced in both, once lined up, each voice measured "
                       "from its own median: under 1 is close, over 3 is another tune. Unvoiced stretches up to "
                       "%1 s are bridged in the drawing but not scored; with under half of the model's voiced part "
                       "compared there is too little to judge.")
            .arg(kBridgeSeconds));
    statusLabel->setText(QStringLiteral("Dashed line: your recording, lined up with \"%1\".").arg(m_model.tracks()[i].word));
    plotView->update();
}
