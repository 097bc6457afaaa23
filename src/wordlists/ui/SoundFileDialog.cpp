#include "wordlists/ui/SoundFileDialog.h"

#include "foundation/ApplicationContext.h"
#include "wordlists/WordSoundMaker.h"
#include "wordlists/ui/RecordWordDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

SoundFileDialog::SoundFileDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SoundFileDialog"));
    setWindowTitle(QStringLiteral("Choose a Sound File"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Taller than the design by a row of buttons for making a sound in place.
    setFixedSize(TwipsToPixelsX(4650), TwipsToPixelsY(3270));

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(TwipsToPixelsX(60), TwipsToPixelsY(60), TwipsToPixelsX(4515), TwipsToPixelsY(2235));
    cboFileTypes = new QComboBox(this);
    cboFileTypes->setObjectName(QStringLiteral("cboFileTypes"));
    cboFileTypes->setGeometry(TwipsToPixelsX(60), TwipsToPixelsY(2370), TwipsToPixelsX(2430), TwipsToPixelsY(345));
    cboFileTypes->addItems({QStringLiteral("Wave Files (*.wav)"), QStringLiteral("All Files (*.*)")});
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsToPixelsX(2580), TwipsToPixelsY(2340), TwipsToPixelsX(975), TwipsToPixelsY(375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsToPixelsX(3600), TwipsToPixelsY(2340), TwipsToPixelsX(975), TwipsToPixelsY(375));
    cmdRecord = new QPushButton(QStringLiteral("&Record..."), this);
    cmdRecord->setObjectName(QStringLiteral("cmdRecord"));
    cmdRecord->setGeometry(TwipsToPixelsX(2580), TwipsToPixelsY(2820), TwipsToPixelsX(975), TwipsToPixelsY(375));
    cmdRecord->setAutoDefault(false);
    cmdSynthesise = new QPushButton(QStringLiteral("&Synthesise"), this);
    cmdSynthesise->setObjectName(QStringLiteral("cmdSynthesise"));
    cmdSynthesise->setGeometry(TwipsToPixelsX(3600), TwipsToPixelsY(2820), TwipsToPixelsX(975), TwipsToPixelsY(375));
    cmdSynthesise->setAutoDefault(false);
    cmdSynthesise->setToolTip(QStringLiteral("Make the sound from the word's transcription with espeak-ng"));
    cmdSynthesise->setVisible(!WordSoundMaker::EspeakProgram().isEmpty());

    connect(cboFileTypes, &QComboBox::currentIndexChanged, this, [this] { RefreshFiles(); });
    auto ok = [this] {
        m_canceled = false;
        accept();
    };
    connect(File1, &QListWidget::itemDoubleClicked, this, ok);
    connect(cmdOK, &QPushButton::clicked, this, ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdRecord, &QPushButton::clicked, this, &SoundFileDialog::Record);
    connect(cmdSynthesise, &QPushButton::clicked, this, &SoundFileDialog::Synthesise);
    RefreshFiles();
}

void SoundFileDialog::SetFileName(const QString &sName) { msInitialFile = sName; }

QString SoundFileDialog::FileName() const
{
    const QListWidgetItem *it = File1->currentItem();
    return it && it->isSelected() ? it->text() : QString();
}

void SoundFileDialog::SetFolder(const QString &sFolder)
{
    m_folder = sFolder;
    RefreshFiles();
}

void SoundFileDialog::SetWord(const QString &sOrthographic, const QString &sPhonetic)
{
    m_orthographic = sOrthographic;
    m_phonetic = sPhonetic;
    cmdSynthesise->setEnabled(!WordSoundMaker::EspeakPhonemes(sPhonetic).isEmpty());
}

void SoundFileDialog::RefreshFiles()
{
    File1->clear();
    if (!m_folder.isEmpty()) {
        // Name filters match without regard to letter case.
        const QStringList filter = cboFileTypes->currentIndex() == 1 ? QStringList{QStringLiteral("*")}
                                                                     : QStringList{QStringLiteral("*.wav")};
        const QDir dir(ResolvePathCase(m_folder));
        File1->addItems(dir.entryList(filter, QDir::Files, QDir::Name | QDir::IgnoreCase));
    }
    if (File1->count() > 0) {
        File1->setCurrentRow(0);
        File1->item(0)->setSelected(true);
    }
}

void SoundFileDialog::showEvent(QShowEvent *e)
{
    if (!msInitialFile.isEmpty()) {
        for (int i = 0; i < File1->count(); ++i)
            if (File1->item(i)->text().compare(msInitialFile, Qt::CaseInsensitive) == 0) {
                File1->setCurrentRow(i);
                File1->item(i)->setSelected(true);
                File1->scrollToItem(File1->item(i));
                break;
            }
    }
    QDialog::showEvent(e);
}

void SoundFileDialog::Take(const QString &sName)
{
    RefreshFiles();
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->text() == sName) {
            File1->setCurrentRow(i);
            File1->item(i)->setSelected(true);
        }
    m_canceled = false;
    accept();
}

bool SoundFileDialog::Synthesise()
{
    const QString name = WordSoundMaker::FreeSoundFileName(m_folder, m_orthographic);
    QTemporaryDir work(WithTrailingSlash(gsTempPath.isEmpty() ? QDir::tempPath() : gsTempPath) +
                       QStringLiteral("word-XXXXXX"));
    const QString made = work.filePath(name);
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = work.isValid() && WordSoundMaker::Synthesise(m_phonetic, made, &error) &&
                    WordSoundMaker::StoreSound(made, m_folder, name, false, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QMessageBox::warning(this, QStringLiteral("Quillet"),
                             QStringLiteral("No sound could be made: %1").arg(error.isEmpty() ? work.errorString()
                                                                                              : error));
        return false;
    }
    Take(name);
    return true;
}

void SoundFileDialog::Record()
{
    RecordWordDialog rec(this);
    rec.SetWord(m_orthographic, m_phonetic, m_folder);
    if (rec.exec() == QDialog::Accepted && !rec.SavedName().isEmpty())
        Take(rec.SavedName());
}
