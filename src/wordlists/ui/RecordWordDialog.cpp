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

QString TimeText(qint64 iMs)
{
    return QStringLiteral("%1 of %2 s").arg(iMs / 1000.0, 0, 'f', 1).arg(WordRecorder::LimitMs / 1000);
}

// The length of the wave file in milliseconds; 0 when it cannot be read.
qint64 WaveLengthMs(const QString &sFile)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(QFile::encodeName(sFile).constData(), SFM_READ, &info);
    if (!f)
        return 0;
    sf_close(f);
    return info.samplerate > 0 ? info.frames * 1000 / info.samplerate : 0;
}

} // namespace

RecordWordDialog::RecordWordDialog(QWidget *parent, WaveDevice *device) : QDialog(parent)
{
    setObjectName(QStringLiteral("RecordWordDialog"));
    setWindowTitle(QStringLiteral("Record a Word"));
    m_recorder = new WordRecorder(device ? device : gWaveDevice, this);

    lblWord = new QLabel(this);
    lblWord->setObjectName(QStringLiteral("lblWord"));
    prgLevel = new QProgressBar(this);
    prgLevel->setObjectName(QStringLiteral("prgLevel"));
    prgLevel->setRange(0, 100);
    prgLevel->setTextVisible(false);
    prgLevel->setToolTip(QStringLiteral("Input level"));
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    cmdRecord = new QPushButton(QStringLiteral("&Record"), this);
    cmdRecord->setObjectName(QStringLiteral("cmdRecord"));
    cmdPlay = new QPushButton(QStringLiteral("&Play"), this);
    cmdPlay->setObjectName(QStringLiteral("cmdPlay"));
    lblName = new QLabel(QStringLiteral("File &name:"), this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    lblName->setBuddy(txtName);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {cmdRecord, cmdPlay, cmdSave, cmdCancel})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblWord, 0, 0, 1, 3);
    grid->addWidget(prgLevel, 1, 0, 1, 2);
    grid->addWidget(lblTime, 1, 2);
    auto *rec = new QHBoxLayout;
    rec->addWidget(cmdRecord);
    rec->addWidget(cmdPlay);
    rec->addStretch();
    grid->addLayout(rec, 2, 0, 1, 3);
    grid->addWidget(lblName, 3, 0);
    grid->addWidget(txtName, 3, 1, 1, 2);
    auto *ok = new QHBoxLayout;
    ok->addStretch();
    ok->addWidget(cmdSave);
    ok->addWidget(cmdCancel);
    grid->addLayout(ok, 4, 0, 1, 3);
    setMinimumWidth(TwipsToPixelsX(5400));

    connect(cmdRecord, &QPushButton::clicked, this, &RecordWordDialog::cmdRecord_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &RecordWordDialog::cmdPlay_Click);
    connect(cmdSave, &QPushButton::clicked, this, &RecordWordDialog::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &RecordWordDialog::reject);
    connect(m_recorder, &WordRecorder::LevelChanged, this, [this](float level) {
        prgLevel->setValue(qRound(level * 100));
        lblTime->setText(TimeText(m_recorder->Position()));
    });
    connect(m_recorder, &WordRecorder::Finished, this, [this] {
        // The device's position is gone once it stops: what was kept is the
        // length of the saved recording.
        lblTime->setText(TimeText(m_recorder->HasRecording() ? WaveLengthMs(m_recorder->RecordingFile()) : 0));
        UpdateButtons();
    });
    lblTime->setText(TimeText(0));
    UpdateButtons();
}

RecordWordDialog::~RecordWordDialog() = default;

void RecordWordDialog::SetWord(const QString &sOrthographic, const QString &sPhonetic, const QString &sFolder)
{
    m_folder = sFolder;
    QString phonetic = sPhonetic;
    phonetic.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    lblWord->setText(sOrthographic.isEmpty() ? QStringLiteral("Say the word [%1].").arg(phonetic)
                                             : QStringLiteral("Say \"%1\" [%2].").arg(sOrthographic, phonetic));
    txtName->setText(WordSoundMaker::FreeSoundFileName(sFolder, sOrthographic));
}

void RecordWordDialog::UpdateButtons()
{
    const bool recording = m_recorder->IsRecording();
    cmdRecord->setText(recording ? QStringLiteral("&Stop") : QStringLiteral("&Record"));
    cmdPlay->setEnabled(!recording && m_recorder->HasRecording());
    cmdSave->setEnabled(!recording && m_recorder->HasRecording());
}

void RecordWordDialog::cmdRecord_Click()
{
    if (m_recorder->IsRecording()) {
        m_recorder->Stop();
        return;
    }
    QString error;
    if (!m_recorder->Start(&error))
        QMessageBox::warning(this, QStringLiteral("Quillet"), error);
    UpdateButtons();
}

void RecordWordDialog::cmdPlay_Click()
{
    QPointer<RecordWordDialog> self(this);
    QString error;
    cmdPlay->setEnabled(false);
    const bool ok = m_recorder->Play(&error);
    if (!self)
        return;
    if (!ok && !error.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Quillet"), error);
    UpdateButtons();
}

bool RecordWordDialog::cmdSave_Click()
{
    QString name = txtName->text().trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        QMessageBox::information(this, QStringLiteral("Quillet"), QStringLiteral("Please give the sound file a name."));
        txtName->setFocus();
        return false;
    }
    if (!name.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive))
        name += QStringLiteral(".wav");
    name = name.toLower(); // the list keeps sound file names in lower case
    bool replace = false;
    if (FileExists(JoinPath(m_folder, name))) {
        if (QMessageBox::question(this, QStringLiteral("Quillet"),
                                  QStringLiteral("%1 already exists. Do you want to replace it?").arg(name),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return false;
        replace = true;
    }
    QString error;
    if (!WordSoundMaker::StoreSound(m_recorder->RecordingFile(), m_folder, name, replace, &error)) {
        QMessageBox::warning(this, QStringLiteral("Quillet"), QStringLiteral("The recording was not saved: %1").arg(error));
        return false;
    }
    m_saved = name;
    accept();
    return true;
}

void RecordWordDialog::reject()
{
    if (m_recorder->IsRecording())
        m_recorder->Stop();
    QDialog::reject();
}
