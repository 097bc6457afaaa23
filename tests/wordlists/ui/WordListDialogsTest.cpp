// The word list property dialogs on their own: the title, folder and sound
// file dialogs' rules, and the font dialog on a word list window's grid.
#include "WordListWindowFixture.h"

#include "support/ModalDriver.h"
#include "wordlists/WordSoundMaker.h"
#include "wordlists/ui/FontsDialog.h"
#include "wordlists/ui/FilePathDialog.h"
#include "wordlists/ui/SoundFileDialog.h"
#include "wordlists/ui/RenameTitleDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <sndfile.h>

namespace {

// Returns null when the widget is not a Dialog.
template <class Dialog>
Dialog *as(QWidget *w)
{
    return qobject_cast<Dialog *>(w);
}

// ---------------------------------------------------------------- title

TEST(RenameWLTitle, ShowsTheTrimmedTitleAndTellsCancelled)
{
    struct Case {
        const char *name;
        const char *typed; // null: left as given
        bool ok;           // OK, else Cancel
        bool canceled;
        const char *title;
    };
    // canceled() is true for Cancel and also for OK with the title unchanged. title() keeps typed
    // text even after Cancel, and OK trims the blanks.
    const Case cases[] = {
        {"unchanged and OK", nullptr, true, true, "Sample"},
        {"new title and Cancel", "Other", false, true, "Other"},
        {"new title with blanks and OK", "  Minimal Pairs  ", true, false, "Minimal Pairs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RenameTitleDialog dlg;
        // setTitle trims the title, shows it quoted in the label, and selects the whole edit so
        // typing replaces it.
        dlg.setTitle(QStringLiteral("  Sample "));
        EXPECT_EQ(dlg.infoLabel->text(), QStringLiteral("Rename \"Sample\" to:"));
        EXPECT_EQ(dlg.titleEdit->text(), QStringLiteral("Sample"));
        EXPECT_EQ(dlg.titleEdit->selectedText(), QStringLiteral("Sample"));
        // Each then() handler acts on the next window that comes up while dlg.exec() runs.
        ModalDriver driver;
        driver.then([&](QWidget *w) {
            auto *d = as<RenameTitleDialog>(w);
            if (c.typed)
                d->titleEdit->setText(QString::fromUtf8(c.typed));
            (c.ok ? d->okButton : d->cancelButton)->click();
        });
        dlg.exec();
        EXPECT_EQ(dlg.canceled(), c.canceled);
        EXPECT_EQ(dlg.title(), QString::fromUtf8(c.title));
        EXPECT_TRUE(driver.unexpected.isEmpty());
    }
}

TEST(RenameWLTitle, AnEmptyTitleIsRefused)
{
    RenameTitleDialog dlg;
    dlg.setTitle(QStringLiteral("Sample"));
    ModalDriver driver;
    // A title of blanks alone is refused with a message. After OK on that message the dialog stays
    // open, and the next handler gives a title.
    driver.then([](QWidget *w) {
        auto *d = as<RenameTitleDialog>(w);
        d->titleEdit->setText(QStringLiteral("   "));
        d->okButton->click();
    });
    driver.answer(QMessageBox::Ok);
    driver.then([](QWidget *w) { // still open: give it a title
        auto *d = as<RenameTitleDialog>(w);
        d->titleEdit->setText(QStringLiteral("Given"));
        d->okButton->click();
    });
    dlg.exec();
    EXPECT_EQ(driver.texts, QStringList{QStringLiteral("You must specify a title.")});
    EXPECT_FALSE(dlg.canceled());
    EXPECT_EQ(dlg.title(), QStringLiteral("Given"));
}

// ---------------------------------------------------------------- folder

class FilePathTest : public ::testing::Test {
protected:
    // Types the text into the dialog and presses OK.
    static ModalDriver::Handler typeAndOK(const QString &text)
    {
        return [text](QWidget *w) {
            auto *d = as<FilePathDialog>(w);
            d->dirEdit->setText(text);
            // okCancelButton[0] is OK and okCancelButton[1] is Cancel.
            d->okCancelButton[0]->click();
        };
    }
    static ModalDriver::Handler cancel()
    {
        return [](QWidget *w) { as<FilePathDialog>(w)->okCancelButton[1]->click(); };
    }
    TempProgramFolder dir;
};

TEST_F(FilePathTest, BadCharactersAreRefusedWithTheMessage)
{
    // Each of *, :, ", | and ? is refused. The dialog stays open after the message and is then
    // cancelled, so dir stays empty.
    for (const char *typed : {"/tmp/so*unds", "/tmp/a:b", "/tmp/\"q\"", "/tmp/a|b", "/tmp/a?"}) {
        SCOPED_TRACE(typed);
        FilePathDialog dlg;
        ModalDriver driver;
        driver.then(typeAndOK(QString::fromUtf8(typed)));
        driver.answer(QMessageBox::Ok);
        driver.then(cancel());
        EXPECT_EQ(dlg.exec(), QDialog::Rejected);
        EXPECT_EQ(driver.texts, QStringList{QStringLiteral("Invalid character in directory specification.")});
        EXPECT_EQ(dlg.dir, QString());
    }
}

TEST_F(FilePathTest, AnExistingFolderComesBackWithATrailingSlash)
{
    QDir().mkpath(dir.path(QStringLiteral("lists/Sounds")));
    struct Case {
        const char *name;
        QString typed, base, expected;
    };
    // Two leading blanks are added to each typed text and trimmed away, and every result ends in
    // "/". A relative name stays relative to baseFolder: "Sounds" with base lists gives "Sounds/".
    // A folder typed in another letter case is accepted without a prompt and comes back in the
    // typed spelling.
    const Case cases[] = {
        {"absolute", dir.path(QStringLiteral("lists/Sounds")), QString(), dir.path(QStringLiteral("lists/Sounds/"))},
        {"already ending in /", dir.path(QStringLiteral("lists/Sounds/")), QString(),
         dir.path(QStringLiteral("lists/Sounds/"))},
        {"relative to the list", QStringLiteral("Sounds"), dir.path(QStringLiteral("lists")), QStringLiteral("Sounds/")},
        {"other letter case", dir.path(QStringLiteral("LISTS/sounds")), QString(), dir.path(QStringLiteral("LISTS/sounds/"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FilePathDialog dlg;
        dlg.baseFolder = c.base;
        ModalDriver driver;
        driver.then(typeAndOK(QStringLiteral("  ") + c.typed));
        ASSERT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_EQ(dlg.dir, c.expected);
        EXPECT_TRUE(driver.texts.isEmpty());
    }
}

TEST_F(FilePathTest, AMissingFolderIsCreatedOnYesAndAcceptedByTheNextOK)
{
    const QString missing = dir.path(QStringLiteral("New Sounds"));
    FilePathDialog dlg;
    dlg.dir = dir.path();
    ModalDriver driver;
    driver.then(typeAndOK(missing));
    // Yes creates the folder but does not close the dialog; the next OK accepts it.
    driver.answer(QMessageBox::Yes);
    driver.then([&](QWidget *w) { // still open, the folder made
        EXPECT_TRUE(QFileInfo(missing).isDir());
        as<FilePathDialog>(w)->okCancelButton[0]->click();
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(driver.texts, QStringList{QStringLiteral("Directory does not exist. Would you like to create it?")});
    EXPECT_EQ(dlg.dir, missing + QLatin1Char('/'));
}

TEST_F(FilePathTest, NoKeepsTheDialogOpenAndAFailedCreateTellsWhy)
{
    // None of the parents exist, and creation fails with "No such file or directory", so creation
    // does not make missing parents.
    const QString missing = dir.path(QStringLiteral("no/such/parent"));
    FilePathDialog dlg;
    ModalDriver driver;
    driver.then(typeAndOK(missing));
    // After No the dialog stays open. The second OK asks again, Yes tries to create the folder,
    // and Ok dismisses the failure message, giving three texts.
    driver.answer(QMessageBox::No);
    driver.then([&](QWidget *w) {
        auto *d = as<FilePathDialog>(w);
        EXPECT_EQ(d->dirEdit->selectedText(), missing) << "the text selected for retyping";
        d->okCancelButton[0]->click();
    });
    driver.answer(QMessageBox::Yes);
    driver.answer(QMessageBox::Ok);
    driver.then(cancel());
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    ASSERT_EQ(driver.texts.size(), 3);
    EXPECT_EQ(driver.texts[2], QStringLiteral("The folder \"%1\" could not be created: No such file or directory")
                                   .arg(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(dlg.dir, QString()) << "cancelled";
}

// A preset dir fills the edit and the tree's current index. The tree reports canonical paths, so
// the comparison uses canonicalFilePath. Picking in the tree rewrites the edit, and reject()
// empties dir even though it was preset.
TEST_F(FilePathTest, OpensOnTheFolderGivenAndFollowsTheTree)
{
    QDir().mkpath(dir.path(QStringLiteral("a/b")));
    FilePathDialog dlg;
    dlg.dir = dir.path(QStringLiteral("a"));
    dlg.show();
    EXPECT_EQ(dlg.dirEdit->text(), dir.path(QStringLiteral("a")));
    EXPECT_EQ(dlg.dirSndDir->currentIndex().data(QFileSystemModel::FilePathRole).toString(),
              QFileInfo(dir.path(QStringLiteral("a"))).canonicalFilePath());
    auto *fs = static_cast<QFileSystemModel *>(dlg.dirSndDir->model());
    dlg.dirSndDir->setCurrentIndex(fs->index(dir.path(QStringLiteral("a/b"))));
    EXPECT_EQ(dlg.dirEdit->text(), fs->filePath(fs->index(dir.path(QStringLiteral("a/b")))));
    dlg.reject();
    EXPECT_EQ(dlg.dir, QString());
}

// ---------------------------------------------------------------- sound file

class GetSoundFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three wave files in mixed case and one that is not a wave file.
        for (const char *f : {"pit.wav", "pet.wav", "PAT.WAV", "notes.txt"})
            dir.write(QStringLiteral("snd/") + QString::fromLatin1(f), "RIFF");
    }
    QStringList listed(const SoundFileDialog &d) const
    {
        QStringList l;
        for (int i = 0; i < d.file1->count(); ++i)
            l << d.file1->item(i)->text();
        return l;
    }
    TempProgramFolder dir;
};

TEST_F(GetSoundFileTest, ListsWaveFilesInAnyCaseAndPreselectsTheGivenName)
{
    SoundFileDialog dlg;
    dlg.setFileName(QStringLiteral("PET.WAV"));
    dlg.setFolder(dir.path(QStringLiteral("snd")));
    // Only .wav files are listed, in any letter case. The given PET.WAV preselects pet.wav, and
    // fileName() returns the listed spelling.
    EXPECT_EQ(listed(dlg), QStringList({"PAT.WAV", "pet.wav", "pit.wav"}));
    EXPECT_EQ(dlg.fileTypesCombo->currentText(), QStringLiteral("Wave Files (*.wav)"));
    ModalDriver driver;
    driver.then([](QWidget *w) {
        auto *d = as<SoundFileDialog>(w);
        EXPECT_EQ(d->fileName(), QStringLiteral("pet.wav"));
        // The second file type lists all four files. Back on waves, row 2 is pit.wav.
        d->fileTypesCombo->setCurrentIndex(1);
        EXPECT_EQ(d->file1->count(), 4);
        d->fileTypesCombo->setCurrentIndex(0);
        d->file1->setCurrentRow(2);
        d->okButton->click();
    });
    dlg.exec();
    EXPECT_FALSE(dlg.canceled());
    EXPECT_EQ(dlg.fileName(), QStringLiteral("pit.wav"));
}

TEST_F(GetSoundFileTest, CancelAndAnEmptyFolder)
{
    {
        SoundFileDialog dlg;
        dlg.setFolder(dir.path(QStringLiteral("snd")));
        ModalDriver driver;
        // Cancel sets canceled().
        driver.then([](QWidget *w) { as<SoundFileDialog>(w)->cancelButton->click(); });
        dlg.exec();
        EXPECT_TRUE(dlg.canceled());
    }
    {
        QDir().mkpath(dir.path(QStringLiteral("empty")));
        SoundFileDialog dlg;
        dlg.setFileName(QStringLiteral("gone.wav"));
        // When the given name is not in the folder nothing is selected, and OK returns an empty
        // name without cancelling.
        dlg.setFolder(dir.path(QStringLiteral("empty")));
        ModalDriver driver;
        driver.then([](QWidget *w) { as<SoundFileDialog>(w)->okButton->click(); });
        dlg.exec();
        EXPECT_FALSE(dlg.canceled());
        EXPECT_EQ(dlg.fileName(), QString()) << "nothing selected";
    }
}

TEST_F(GetSoundFileTest, SynthesiseMakesAFreeNameInTheTemplatesFormat)
{
    SoundFileDialog dlg;
    // The Synthesise button shows only when espeak-ng is found.
    EXPECT_EQ(dlg.synthesiseButton->isVisibleTo(&dlg), !WordSoundMaker::espeakProgram().isEmpty());
    if (WordSoundMaker::espeakProgram().isEmpty())
        GTEST_SKIP() << "espeak-ng is not installed";
    // A template of its own kind: 16 kHz stereo 24-bit.
    SF_INFO t{};
    // libsndfile writes a header with no frames; only the template's format matters.
    t.samplerate = 16000;
    t.channels = 2;
    t.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE *sf = sf_open(QFile::encodeName(dir.path(QStringLiteral("Sounds/template.wav"))).constData(), SFM_WRITE, &t);
    ASSERT_TRUE(sf);
    sf_close(sf);
    appContext().templateWav = QStringLiteral("template.wav");

    dlg.setFolder(dir.path(QStringLiteral("snd")));
    dlg.setWord(QStringLiteral("Pit"), QStringLiteral("pɪt"));
    ModalDriver driver;
    driver.then([](QWidget *w) { as<SoundFileDialog>(w)->synthesiseButton->click(); });
    dlg.exec();
    EXPECT_TRUE(driver.texts.isEmpty()) << driver.texts.join('\n').toStdString();
    EXPECT_FALSE(dlg.canceled());
    // SetUp made snd/pit.wav, so the free name is pit-2.wav.
    EXPECT_EQ(dlg.fileName(), QStringLiteral("pit-2.wav")) << "pit.wav is taken";
    SF_INFO got{};
    sf = sf_open(QFile::encodeName(dir.path(QStringLiteral("snd/pit-2.wav"))).constData(), SFM_READ, &got);
    ASSERT_TRUE(sf);
    sf_close(sf);
    EXPECT_EQ(got.samplerate, 16000);
    EXPECT_EQ(got.channels, 2);
    EXPECT_EQ(got.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_GT(got.frames, 16000 / 10) << "a word, not silence";
    // The original four-byte "RIFF" file is unchanged.
    EXPECT_EQ(QFile(dir.path(QStringLiteral("snd/pit.wav"))).size(), 4) << "nothing overwritten";
}

TEST_F(GetSoundFileTest, SynthesiseWithoutATranscriptionIsNotOffered)
{
    SoundFileDialog dlg;
    // Tone letters alone give no phonemes, so Synthesise is disabled; a transcription with sounds
    // enables it.
    dlg.setWord(QStringLiteral("Pit"), QStringLiteral("˥˩"));
    EXPECT_FALSE(dlg.synthesiseButton->isEnabled());
    dlg.setWord(QStringLiteral("Pit"), QStringLiteral("pɪt"));
    EXPECT_TRUE(dlg.synthesiseButton->isEnabled());
}

// ---------------------------------------------------------------- fonts

class EditFontsTest : public WordListWindowTest {
protected:
    QStringList entries(const FontsDialog &d) const
    {
        QStringList l;
        for (int i = 0; i < d.colsList->count(); ++i)
            l << d.colsList->item(i)->text();
        return l;
    }
    // Reads the font that the grid's model keeps for the named style set.
    QFont styleFont(const char *set) const { return win->grid->model->styleSetValue(QString::fromLatin1(set)).font; }
};

TEST_F(EditFontsTest, EntriesAreTheShownTextColumnsWithTheirFonts)
{
    ASSERT_TRUE(open());
    FontsDialog dlg;
    dlg.setWordlistForm(win);
    // Entries are the shown text columns. Phonetic uses the IPA style set at the list's size of
    // 14, and Gloss falls back to the built-in font. findStyleSet gives -1 for an unknown name.
    // describe gives "name, N pt." and adds ", bold" and ", italic" as set.
    EXPECT_EQ(entries(dlg), QStringList({"Phonetic", "Gloss", "Dialect"}));
    ASSERT_EQ(dlg.m_colFonts.size(), 3);
    EXPECT_EQ(dlg.m_colFonts[0].styleSet, dlg.findStyleSet(QStringLiteral("IPA")));
    EXPECT_EQ(dlg.m_colFonts[0].size, 14) << "the list's phonetic font";
    EXPECT_EQ(dlg.m_colFonts[1].name, styleFont("Gloss").family()) << "the list names no gloss font: the built-in one";
    EXPECT_EQ(dlg.findStyleSet(QStringLiteral("Nowhere")), -1);
    EXPECT_EQ(dlg.colsList->currentRow(), 0);
    EXPECT_EQ(dlg.sampleLabel->font().pointSize(), 24);
    EXPECT_EQ(dlg.fontSpecLabel->text(), dlg.m_colFonts[0].name + QStringLiteral(", 14 pt."));
    EXPECT_EQ(FontsDialog::describe({0, QStringLiteral("DejaVu Sans"), 12, true, false}),
              QStringLiteral("DejaVu Sans, 12 pt., bold"));
    EXPECT_EQ(FontsDialog::describe({0, QStringLiteral("A"), 9, true, true}), QStringLiteral("A, 9 pt., bold, italic"));
}

TEST_F(EditFontsTest, ChangeApplyOKAndCancel)
{
    ASSERT_TRUE(open());
    QFont chosen(QStringLiteral("DejaVu Sans"));
    chosen.setPointSize(15);
    chosen.setBold(true);
    struct Case {
        const char *name;
        bool pick;  // OK in the font chooser
        bool apply; // Apply before closing
        bool ok;    // OK, else Cancel
        bool gridChanged, canceled;
    };
    const Case cases[] = {
        {"chooser cancelled", false, false, true, false, false},
        {"changed, Cancel", true, false, false, false, true},
        {"changed, Apply, Cancel", true, true, false, true, true},
        {"changed, OK applies on the way", true, false, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The Gloss font is reset for each case so an earlier case's change cannot carry over.
        win->grid->model->styleSet(QStringLiteral("Gloss")).font = QFont(QStringLiteral("Noto Sans"), 12);
        FontsDialog dlg;
        QString askedTitle;
        // chooseFont replaces the font chooser; nullopt means the chooser was cancelled.
        dlg.chooseFont = [&](const QFont &, const QString &title) -> std::optional<QFont> {
            askedTitle = title;
            return c.pick ? std::optional<QFont>(chosen) : std::nullopt;
        };
        dlg.setWordlistForm(win);
        // Row 1 is Gloss, hence the title "Set Gloss Font".
        dlg.colsList->setCurrentRow(1);
        dlg.changeButtonClicked();
        EXPECT_EQ(askedTitle, QStringLiteral("Set Gloss Font"));
        EXPECT_EQ(dlg.applyButton->isEnabled(), c.pick);
        if (c.pick)
            EXPECT_EQ(dlg.fontSpecLabel->text(), QStringLiteral("DejaVu Sans, 15 pt., bold"));
        if (c.apply) {
            dlg.applyButton->click();
            EXPECT_FALSE(dlg.applyButton->isEnabled());
        }
        (c.ok ? dlg.okButton : dlg.cancelButton)->click();
        EXPECT_EQ(dlg.canceled(), c.canceled);
        const QFont gloss = styleFont("Gloss");
        EXPECT_EQ(gloss.family() == QStringLiteral("DejaVu Sans") && gloss.pointSize() == 15 && gloss.bold(),
                  c.gridChanged);
    }
}

TEST_F(EditFontsTest, ClosingFromOutsideIsOKAndThePhoneticFontReachesPlayableWords)
{
    ASSERT_TRUE(open());
    FontsDialog dlg;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(18);
    dlg.chooseFont = [&](const QFont &, const QString &) { return std::optional<QFont>(chosen); };
    dlg.setWordlistForm(win);
    dlg.show();
    dlg.colsList->setCurrentRow(0);
    dlg.changeButtonClicked();
    // Closing from outside acts as OK and applies the pending change. The phonetic font reaches
    // both the IPA and the IPAAudio style sets.
    dlg.close();
    EXPECT_FALSE(dlg.canceled());
    EXPECT_EQ(styleFont("IPA").family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(styleFont("IPAAudio").pointSize(), 18);
}

} // namespace
