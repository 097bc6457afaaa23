/*
 * A fixed-layout picker of the files in a word list's sound folder, filtered to wave files or all
 * files and sorted by name regardless of case. setFolder fills the list, and setWord supplies the
 * word for the two ways of making a sound in place: recording through RecordWordDialog, or
 * synthesising the transcription with WordSoundMaker. A sound made either way is stored in the
 * folder, the list is refilled, the new file selected and the dialog accepted. OK or a double
 * click also accepts with canceled() false, and fileName then reads the selected item.
 */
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
    setFixedSize(twipsToPixelsX(4650), twipsToPixelsY(3270));

    file1 = new QListWidget(this);
    file1->setObjectName(QStringLiteral("File1"));
    file1->setGeometry(twipsToPixelsX(60), twipsToPixelsY(60), twipsToPixelsX(4515), twipsToPixelsY(2235));
    fileTypesCombo = new QComboBox(this);
    fileTypesCombo->setObjectName(QStringLiteral("fileTypesCombo"));
    fileTypesCombo->setGeometry(twipsToPixelsX(60), twipsToPixelsY(2370), twipsToPixelsX(2430), twipsToPixelsY(345));
    fileTypesCombo->addItems({QStringLiteral("Wave Files (*.wav)"), QStringLiteral("All Files (*.*)")});
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setGeometry(twipsToPixelsX(2580), twipsToPixelsY(2340), twipsToPixelsX(975), twipsToPixelsY(375));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    cancelButton->setGeometry(twipsToPixelsX(3600), twipsToPixelsY(2340), twipsToPixelsX(975), twipsToPixelsY(375));
    recordButton = new QPushButton(QStringLiteral("&Record..."), this);
    recordButton->setObjectName(QStringLiteral("recordButton"));
    recordButton->setGeometry(twipsToPixelsX(2580), twipsToPixelsY(2820), twipsToPixelsX(975), twipsToPixelsY(375));
    recordButton->setAutoDefault(false);
    synthesiseButton = new QPushButton(QStringLiteral("&Synthesise"), this);
    synthesiseButton->setObjectName(QStringLiteral("synthesiseButton"));
    synthesiseButton->setGeometry(twipsToPixelsX(3600), twipsToPixelsY(2820), twipsToPixelsX(975), twipsToPixelsY(375));
    synthesiseButton->setAutoDefault(false);
    synthesiseButton->setToolTip(QStringLiteral("Make the sound from the word's transcription with espeak-ng"));
    // Shown only when an espeak program is found; setWord further enables it only when the
    // transcription yields phonemes.
    synthesiseButton->setVisible(!WordSoundMaker::espeakProgram().isEmpty());

    // Changing the type filter refills the list, which moves the selection back to the first file.
    connect(fileTypesCombo, &QComboBox::currentIndexChanged, this, [this] { refreshFiles(); });
    // OK and a double click clear m_canceled before accepting; Cancel and Escape leave it true.
    auto ok = [this] {
        m_canceled = false;
        accept();
    };
    connect(file1, &QListWidget::itemDoubleClicked, this, ok);
    connect(okButton, &QPushButton::clicked, this, ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(recordButton, &QPushButton::clicked, this, &SoundFileDialog::record);
    connect(synthesiseButton, &QPushButton::clicked, this, &SoundFileDialog::synthesise);
    // No folder is set yet, so this only leaves the list empty.
    refreshFiles();
}

// Only remembered here; the matching item is selected when the dialog is shown, after the folder
// has been listed.
void SoundFileDialog::setFileName(const QString &name) { m_initialFile = name; }

QString SoundFileDialog::fileName() const
{
    const QListWidgetItem *it = file1->currentItem();
    // The current item counts only while it is also selected; otherwise the name is empty.
    return it && it->isSelected() ? it->text() : QString();
}

void SoundFileDialog::setFolder(const QString &folder)
{
    m_folder = folder;
    refreshFiles();
}

void SoundFileDialog::setWord(const QString &orthographic, const QString &phonetic)
{
    m_orthographic = orthographic;
    m_phonetic = phonetic;
    // An empty phoneme result, as for an empty transcription, leaves Synthesise disabled.
    synthesiseButton->setEnabled(!WordSoundMaker::espeakPhonemes(phonetic).isEmpty());
}

void SoundFileDialog::refreshFiles()
{
    file1->clear();
    if (!m_folder.isEmpty()) {
        // Name filters match without regard to letter case.
        const QStringList filter = fileTypesCombo->currentIndex() == 1 ? QStringList{QStringLiteral("*")}
                                                                     : QStringList{QStringLiteral("*.wav")};
        const QDir dir(resolvePathCase(m_folder));
        file1->addItems(dir.entryList(filter, QDir::Files, QDir::Name | QDir::IgnoreCase));
    }
    // After each refill the first file, if any, is made current and selected.
    if (file1->count() > 0) {
        file1->setCurrentRow(0);
        file1->item(0)->setSelected(true);
    }
}

void SoundFileDialog::showEvent(QShowEvent *e)
{
    // The preselected name is matched regardless of case; without a match, the first file chosen
    // by refreshFiles stays selected.
    if (!m_initialFile.isEmpty()) {
        for (int i = 0; i < file1->count(); ++i)
            if (file1->item(i)->text().compare(m_initialFile, Qt::CaseInsensitive) == 0) {
                file1->setCurrentRow(i);
                file1->item(i)->setSelected(true);
                file1->scrollToItem(file1->item(i));
                break;
            }
    }
    QDialog::showEvent(e);
}

void SoundFileDialog::take(const QString &name)
{
    // The folder is listed again so the stored file appears, then the name is matched exactly as
    // it was given.
    refreshFiles();
    for (int i = 0; i < file1->count(); ++i)
        if (file1->item(i)->text() == name) {
            file1->setCurrentRow(i);
            file1->item(i)->setSelected(true);
        }
    // The dialog is accepted whether or not the name was found; without a match the first file
    // stays selected.
    m_canceled = false;
    accept();
}

bool SoundFileDialog::synthesise()
{
    // The name is picked as free in the sound folder first, so the file made in the work folder is
    // stored under it with replace set to false.
    const QString name = WordSoundMaker::freeSoundFileName(m_folder, m_orthographic);
    // A unique subfolder of the program's temp folder, or of the system's when none is set;
    // QTemporaryDir removes it with its contents when work goes out of scope, after storing.
    QTemporaryDir work(withTrailingSlash(appContext().tempFolder.isEmpty() ? QDir::tempPath() : appContext().tempFolder) +
                       QStringLiteral("word-XXXXXX"));
    const QString made = work.filePath(name);
    QString error;
    // The wait cursor covers synthesis and storing and is restored before any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The chain stops at the first failure: an invalid work folder skips synthesis, and a failed
    // synthesis skips storing.
    const bool ok = work.isValid() && WordSoundMaker::synthesise(m_phonetic, made, &error) &&
                    WordSoundMaker::storeSound(made, m_folder, name, false, &error);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        QMessageBox::warning(this, QStringLiteral("Quillet"),
                             QStringLiteral("No sound could be made: %1").arg(error.isEmpty() ? work.errorString()
                                                                                              : error));
        return false;
    }
    take(name);
    return true;
}

void SoundFileDialog::record()
{
    // The recording dialog gets the same word and folder, so it proposes a name from the word and
    // saves into this list's sound folder.
    RecordWordDialog rec(this);
    rec.setWord(m_orthographic, m_phonetic, m_folder);
    // Only an accepted recording with a saved name is taken; otherwise this dialog stays open as
    // it was.
    if (rec.exec() == QDialog::Accepted && !rec.savedName().isEmpty())
        take(rec.savedName());
}
