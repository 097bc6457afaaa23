/*
 * Drives a WordRecorder: the record button starts and stops it, its level signal feeds the meter
 * and elapsed-time label, and its finished signal shows the length of the kept recording and
 * refreshes the buttons. Play and Save are enabled only while nothing is recording and a recording
 * exists. Save turns the typed name into a lower-case .wav name in the folder given to setWord,
 * asks before replacing a file that exists, and hands the recording to WordSoundMaker::storeSound;
 * on success the name is kept for savedName and the dialog is accepted. Cancelling stops a
 * recording under way.
 */
#include "wordlists/ui/RecordWordDialog.h"

#include "foundation/ApplicationContext.h"
#include "audio/WaveDevice.h"
#include "wordlists/WordRecorder.h"
#include "wordlists/WordSoundMaker.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <sndfile.h>

namespace {

QString timeText(qint64 ms)
{
    // Seconds with one decimal against the limit divided as an integer, so the limit shows in
    // whole seconds: 1500 ms with a limitMs of 10000 gives "1.5 of 10 s".
    return QStringLiteral("%1 of %2 s").arg(ms / 1000.0, 0, 'f', 1).arg(WordRecorder::limitMs / 1000);
}

// The length of the wave file in milliseconds; 0 when it cannot be read.
qint64 waveLengthMs(const QString &file)
{
    SF_INFO info{};
    // QFile::encodeName gives the path as the local 8-bit bytes that sf_open takes; only the
    // header's info is needed, so the file is closed at once.
    SNDFILE *f = sf_open(QFile::encodeName(file).constData(), SFM_READ, &info);
    if (!f)
        return 0;
    sf_close(f);
    // The 64-bit division rounds down: 22050 frames at 44100 Hz give 500 ms. A sample rate of 0
    // gives 0 rather than a division by zero.
    return info.samplerate > 0 ? info.frames * 1000 / info.samplerate : 0;
}

} // namespace

RecordWordDialog::RecordWordDialog(QWidget *parent, WaveDevice *device) : QDialog(parent)
{
    setObjectName(QStringLiteral("RecordWordDialog"));
    setWindowTitle(QStringLiteral("Record a Word"));
    // The recorder is a child of the dialog and is deleted with it; a null device falls back to
    // the program's.
    m_recorder = new WordRecorder(device ? device : programWaveDevice(), this);

    wordLabel = new QLabel(this);
    wordLabel->setObjectName(QStringLiteral("wordLabel"));
    prgLevel = new QProgressBar(this);
    prgLevel->setObjectName(QStringLiteral("prgLevel"));
    prgLevel->setRange(0, 100);
    prgLevel->setTextVisible(false);
    prgLevel->setToolTip(QStringLiteral("Input level"));
    timeLabel = new QLabel(this);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    recordButton = new QPushButton(QStringLiteral("&Record"), this);
    recordButton->setObjectName(QStringLiteral("recordButton"));
    playButton = new QPushButton(QStringLiteral("&Play"), this);
    playButton->setObjectName(QStringLiteral("playButton"));
    nameLabel = new QLabel(QStringLiteral("File &name:"), this);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    nameLabel->setBuddy(nameEdit);
    saveButton = new QPushButton(QStringLiteral("&Save"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // With autoDefault off, Enter does not press whichever of these buttons has focus.
    for (QPushButton *b : {recordButton, playButton, saveButton, cancelButton})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(wordLabel, 0, 0, 1, 3);
    grid->addWidget(prgLevel, 1, 0, 1, 2);
    grid->addWidget(timeLabel, 1, 2);
    auto *rec = new QHBoxLayout;
    rec->addWidget(recordButton);
    rec->addWidget(playButton);
    rec->addStretch();
    grid->addLayout(rec, 2, 0, 1, 3);
    grid->addWidget(nameLabel, 3, 0);
    grid->addWidget(nameEdit, 3, 1, 1, 2);
    auto *ok = new QHBoxLayout;
    ok->addStretch();
    ok->addWidget(saveButton);
    ok->addWidget(cancelButton);
    grid->addLayout(ok, 4, 0, 1, 3);
    // The minimum width is given in twips and converted to pixels for the screen.
    setMinimumWidth(twipsToPixelsX(5400));

    connect(recordButton, &QPushButton::clicked, this, &RecordWordDialog::recordButtonClicked);
    connect(playButton, &QPushButton::clicked, this, &RecordWordDialog::playButtonClicked);
    connect(saveButton, &QPushButton::clicked, this, &RecordWordDialog::saveButtonClicked);
    connect(cancelButton, &QPushButton::clicked, this, &RecordWordDialog::reject);
    connect(m_recorder, &WordRecorder::levelChanged, this, [this](float level) {
        // The level is scaled by 100 onto the meter's 0 to 100 range, so 0.42 shows as 42.
        prgLevel->setValue(qRound(level * 100));
        timeLabel->setText(timeText(m_recorder->position()));
    });
    connect(m_recorder, &WordRecorder::finished, this, [this] {
        // The device's position is gone once it stops: what was kept is the
        // length of the saved recording.
        timeLabel->setText(timeText(m_recorder->hasRecording() ? waveLengthMs(m_recorder->recordingFile()) : 0));
        updateButtons();
    });
    // Starting state: zero time, Play and Save off until something is recorded.
    timeLabel->setText(timeText(0));
    updateButtons();
}

RecordWordDialog::~RecordWordDialog() = default;

void RecordWordDialog::setWord(const QString &orthographic, const QString &phoneticText, const QString &folder)
{
    m_folder = folder;
    QString phonetic = phoneticText;
    phonetic.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    wordLabel->setText(orthographic.isEmpty() ? QStringLiteral("Say the word [%1].").arg(phonetic)
                                             : QStringLiteral("Say \"%1\" [%2].").arg(orthographic, phonetic));
    // The proposed name is made from the word and the folder by freeSoundFileName; the user may
    // edit it before saving.
    nameEdit->setText(WordSoundMaker::freeSoundFileName(folder, orthographic));
}

void RecordWordDialog::updateButtons()
{
    const bool recording = m_recorder->isRecording();
    recordButton->setText(recording ? QStringLiteral("&Stop") : QStringLiteral("&Record"));
    // Play and Save both need a recording and both stay off while recording.
    playButton->setEnabled(!recording && m_recorder->hasRecording());
    saveButton->setEnabled(!recording && m_recorder->hasRecording());
}

void RecordWordDialog::recordButtonClicked()
{
    if (m_recorder->isRecording()) {
        m_recorder->stop();
        return;
    }
    QString error;
    // A failed start shows the recorder's error text; the buttons are refreshed either way.
    if (!m_recorder->start(&error))
        QMessageBox::warning(this, QStringLiteral("Quillet"), error);
    updateButtons();
}

void RecordWordDialog::playButtonClicked()
{
    // If the dialog is gone by the time play returns, the QPointer is null and nothing more of the
    // dialog is touched.
    QPointer<RecordWordDialog> self(this);
    QString error;
    // Play is switched off during playback so it cannot be pressed again; updateButtons turns it
    // back on afterwards.
    playButton->setEnabled(false);
    const bool ok = m_recorder->play(&error);
    if (!self)
        return;
    // A failure that left no message shows no box.
    if (!ok && !error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Quillet"), error);
    updateButtons();
}

bool RecordWordDialog::saveButtonClicked()
{
    QString name = nameEdit->text().trimmed();
    // An empty name, or one with a slash that would point into another folder, is refused and the
    // focus goes back to the box.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        QMessageBox::information(this, QStringLiteral("Quillet"), QStringLiteral("Please give the sound file a name."));
        nameEdit->setFocus();
        return false;
    }
    // For example "Cat" becomes "cat.wav" and "Dog.WAV" becomes "dog.wav" once lower-cased below.
    if (!name.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive))
        name += QStringLiteral(".wav");
    name = name.toLower(); // the list keeps sound file names in lower case
    bool replace = false;
    // Replacing needs the user's Yes; any other answer returns with nothing saved and the dialog
    // still open.
    if (fileExists(joinPath(m_folder, name))) {
        if (QMessageBox::question(this, QStringLiteral("Quillet"),
                                  QStringLiteral("%1 already exists. Do you want to replace it?").arg(name),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        replace = true;
    }
    QString error;
    // replace is true only after the user agreed to overwrite the existing file.
    if (!WordSoundMaker::storeSound(m_recorder->recordingFile(), m_folder, name, replace, &error)) {
        QMessageBox::warning(this, QStringLiteral("Quillet"), QStringLiteral("The recording was not saved: %1").arg(error));
        return false;
    }
    // savedName reads this after exec; it stays empty on every path that returns false.
    m_saved = name;
    accept();
    return true;
}

void RecordWordDialog::reject()
{
    // Cancel, Escape and closing the window all come through here, so a recording under way is
    // stopped before the dialog closes.
    if (m_recorder->isRecording())
        m_recorder->stop();
    QDialog::reject();
}
