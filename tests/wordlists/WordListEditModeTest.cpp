// Edit mode of a word list: entering and leaving with the backup, each
// operation as the file holds it afterwards, one backup per list, recovery of
// a backup left by a killed program, undo and redo, and failed saves.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>


#include "foundation/SettingsFile.h"
#include "wordlists/WordListCatalogue.h"
#include "support/DiskFull.h"
#include "support/TempProgramFolder.h"
#include "wordlists/WordListBackup.h"
#include "wordlists/WordListEditMode.h"
#include "wordlists/WordListDocument.h"

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Builds one Word element with its seven fields in the order Pitch, Phonetic, Orthographic, Gloss,
// Dialect, SoundFile, GraphicFile; the gloss is always "g" and orthographic, dialect and graphic
// stay empty elements.
QByteArray word(const char *pitch, const char *phon, const char *sound)
{
    return QByteArray("<Word><Pitch>") + pitch + "</Pitch><Phonetic>" + phon +
           "</Phonetic><Orthographic/><Gloss>g</Gloss><Dialect/><SoundFile>" + sound +
           "</SoundFile><GraphicFile/></Word>";
}

// Consonants (one word), Vowels (two words, one sound name in capitals) and
// Tones (a word with a pitch line).
QByteArray sampleList(const char *id = "Sample")
{
    // The id becomes the ID attribute, which the tests read back through id() and which the
    // catalogue entry in SetUp pairs with the title "Sample"; only the ID differs between two
    // lists built here.
    return QByteArray("<?xml version='1.0'?>\n<IPAWordListDef ID=\"") + id +
           "\"><GeneralInfo>"
           "<PhoneticFont><Name>Noto Serif</Name><Size>14</Size><Bold>False</Bold><Italic>False</Italic></PhoneticFont>"
           "<OrthoFont><Name/><Size/><Bold>False</Bold><Italic>False</Italic></OrthoFont>"
           "<GlossFont><Name/><Size/><Bold>False</Bold><Italic>False</Italic></GlossFont>"
           "<DialectFont><Name/><Size/><Bold>False</Bold><Italic>False</Italic></DialectFont>"
           "<SoundPath>Sounds</SoundPath><GraphicPath/></GeneralInfo><Categories>"
           "<Category>Consonants" + word("", "pa", "pa.wav") + "</Category>"
           "<Category>Vowels" + word("", "pɪt", "pit.wav") + word("", "pɛt", "PET.WAV") + "</Category>"
           "<Category>Tones" + word("˥˩", "ma", "Ma4.WAV") + "</Category>"
           "</Categories></IPAWordListDef>\n";
}

// Fills a WordRecord in the same field order as word(): empty pitch, phonetic, empty orthographic,
// gloss, empty dialect, sound file, empty graphic file.
WordRecord rec(const QString &phon, const QString &sound, const QString &gloss = QStringLiteral("g"))
{
    return {QString(), phon, QString(), gloss, QString(), sound, QString()};
}

// Answers the edit mode's questions from a queue and records every message.
struct ScriptedUi {
    // Every question, message and warning the edit mode shows is appended here, so tests can count
    // them and check their text.
    QStringList questions, messages, warnings;
    QList<bool> answers; // taken in order; Yes when empty
    // The lambdas capture this, so the ScriptedUi must outlive every edit mode built from it; the
    // callbacks are given in the order question, message, warning.
    WordListEditUi ui()
    {
        return {[this](const QString &q) {
                    questions << q;
                    // A question asked after the queue runs out is answered Yes, so tests only
                    // queue the answers they need.
                    return answers.isEmpty() ? true : answers.takeFirst();
                },
                [this](const QString &m) { messages << m; }, [this](const QString &w) { warnings << w; }};
    }
};

class EditModeTest : public ::testing::Test {
protected:
    // Each test starts with a settings file, the sample list on disk, its bytes kept in original,
    // doc loaded from it, and a catalogue with a single entry titled "Sample" pointing at that
    // file.
    void SetUp() override
    {
        dir.write(QStringLiteral("Quillet.ini"), "[Settings]\n");
        list = writeList(QStringLiteral("lists/sample.xml"), sampleList());
        original = readAll(list);
        // An ASSERT in SetUp stops the test before its body runs if the list cannot be loaded.
        ASSERT_TRUE(doc.load(list));
        wordListCatalogue() = WordListTable{{QStringLiteral("Sample"), list}};
    }
    // The catalogue is process-wide, so it is reset after each test.
    void TearDown() override { wordListCatalogue().reset(); }

    // Writes the bytes under the temporary folder and returns the full path of the file.
    QString writeList(const QString &rel, const QByteArray &bytes)
    {
        dir.write(rel, bytes);
        return dir.path(rel);
    }
    // Each edit mode gets the title "Sample", which matches the catalogue entry made in SetUp, and
    // the callbacks of the given ScriptedUi.
    std::unique_ptr<WordListEditMode> make(WordListDocument &d, const QString &path, ScriptedUi &u)
    {
        return std::make_unique<WordListEditMode>(d, path, QStringLiteral("Sample"), u.ui());
    }
    // Loads a fresh document from disk, separate from doc, so checks see what was saved and not
    // what is held in memory; the load result is not checked.
    std::unique_ptr<WordListDocument> reread() const
    {
        auto d = std::make_unique<WordListDocument>();
        d->load(list);
        return d;
    }
    // Reads only the category names as the file holds them, in file order.
    QStringList fileCategories() const
    {
        WordListDocument d;
        d.load(list);
        return d.categoryNames();
    }

    // The temporary program folder that holds the settings file, the lists and, unless installed
    // folders are set, the backups.
    TempProgramFolder dir;
    QString list;
    // The list's bytes before any edit; restoring and undoing are checked against it byte for
    // byte.
    QByteArray original;
    // The document the edit modes work on; several tests check that it follows the file after a
    // restore, an undo or a failed save.
    WordListDocument doc;
    ScriptedUi ui;
};

TEST_F(EditModeTest, EnteringAsksAndMakesTheBackupLeavingAsksAndRemovesIt)
{
    auto edit = make(doc, list, ui);
    // The backup path can be computed before the backup exists, and the same path is used to check
    // that it is created and removed.
    const QString backup = WordListBackup(list).backupFile();
    // The backup name starts with the settings file path followed by "~sample.xml-"; what follows
    // is not checked.
    EXPECT_TRUE(backup.startsWith(appContext().settingsFile + QStringLiteral("~sample.xml-"))) << backup.toStdString();

    // Answering No refuses entry: edit mode stays off and no backup is made.
    ui.answers = {false};
    EXPECT_FALSE(edit->enter());
    EXPECT_FALSE(edit->on());
    EXPECT_FALSE(QFile::exists(backup));
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions[0], QStringLiteral("You are about to enter the edit mode in which you may\n"
                                              "make changes to word lists. Are you sure want to proceed?"));

    // Yes makes the backup, a byte copy of the list at the moment of entering.
    ui.answers = {true};
    ASSERT_TRUE(edit->enter());
    EXPECT_TRUE(edit->on());
    EXPECT_EQ(readAll(backup), original);

    // Yes keeps the change and removes the backup.
    ASSERT_TRUE(edit->storeTitle(QStringLiteral("Renamed")));
    ui.answers = {true};
    // No answer is queued after this one, so Kept also shows that leaving asks exactly this
    // question.
    EXPECT_EQ(edit->leave(), WordListEditMode::LeaveResult::Kept);
    EXPECT_EQ(ui.questions.last(), QStringLiteral("Do you want to keep your changes?"));
    EXPECT_FALSE(edit->on());
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(reread()->id(), QStringLiteral("Renamed"));
    EXPECT_TRUE(ui.warnings.isEmpty());
}

// Three kinds of change reach the file before leaving, so the restore has to undo all of them.
TEST_F(EditModeTest, LeavingWithNoReturnsTheFileToItsStateAtEntering)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    ASSERT_TRUE(edit->addNewCategory());
    ASSERT_EQ(edit->renameCategory(0, QStringLiteral("Stops")), WordListEditMode::RenameResult::Renamed);
    ASSERT_TRUE(edit->storeCategoryWords(QStringLiteral("Vowels"), {rec("pʊt", "put.wav")}));
    ASSERT_NE(readAll(list), original);
    ui.answers = {false};
    // Leaving with No restores the file from the backup, so neither the stored Vowels word nor the
    // two-row table passed to leave is left in the file.
    EXPECT_EQ(edit->leave(QStringLiteral("Vowels"), WordTable{rec("pʊt", "put.wav"), rec("x", "x.wav")}),
              WordListEditMode::LeaveResult::Restored);
    EXPECT_EQ(readAll(list), original);
    // After a restore the in-memory document is loaded again from the file, so names changed in
    // memory disappear too.
    EXPECT_EQ(doc.categoryNames(), QStringList({"Consonants", "Vowels", "Tones"})) << "the document is read again";
    EXPECT_FALSE(QFile::exists(WordListBackup(list).backupFile()));
}

TEST_F(EditModeTest, LeavingWithYesStoresTheShownCategoryFoldingPitchAndLowerCasingSoundNames)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    // The grid shows the Tones word as one two-line cell and the name lower-cased.
    const auto shown = doc.wordsInCategory(QStringLiteral("Tones"));
    ASSERT_TRUE(shown);
    WordTable rows;
    for (WordRecord w : *shown) {
        w[wfPhonetic] = w[wfPitch].isEmpty() ? w[wfPhonetic] : w[wfPitch] + "\r\n" + w[wfPhonetic];
        w[wfPitch].clear();
        w[wfSoundFile] = w[wfSoundFile].toLower();
        rows << w;
    }
    // No answer is queued, so the keep question is answered Yes and the shown rows are stored
    // before the file is kept.
    EXPECT_EQ(edit->leave(QStringLiteral("Tones"), rows), WordListEditMode::LeaveResult::Kept);
    const auto stored = reread()->wordsInCategory(QStringLiteral("Tones"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ((*stored)[0][wfPitch], QString());
    EXPECT_EQ((*stored)[0][wfPhonetic], QStringLiteral("˥˩\r\nma"));
    EXPECT_EQ((*stored)[0][wfSoundFile], QStringLiteral("ma4.wav"));
    // The pitch is saved as an empty element, and any of the three usual serialisations of an
    // empty element is accepted.
    EXPECT_TRUE(readAll(list).contains("<Pitch></Pitch>") || readAll(list).contains("<Pitch />") ||
                readAll(list).contains("<Pitch/>"));
}

// storedWord puts a non-empty pitch in front of the phonetic with CRLF between, clears the pitch
// and lower-cases the sound file name, leaving the other fields as they are.
TEST_F(EditModeTest, StoredWordFoldsPitchAndLowerCasesTheSoundFile)
{
    struct Case {
        WordRecord in;
        QString phonetic, sound;
    };
    // The third case already has the pitch folded and no pitch of its own, so its phonetic is kept
    // unchanged and is not folded a second time.
    const Case cases[] = {
        {{"˥", "ma", "o", "g", "d", "Ma1.WAV", "pic.png"}, "˥\r\nma", "ma1.wav"},
        {{"", "pat", "", "", "", "pat.wav", ""}, "pat", "pat.wav"},
        {{"", "˩\r\nma", "", "", "", "MA3.wav", ""}, "˩\r\nma", "ma3.wav"},
    };
    for (const Case &c : cases) {
        const WordRecord r = WordListEditMode::storedWord(c.in);
        EXPECT_EQ(r[wfPitch], QString());
        EXPECT_EQ(r[wfPhonetic], c.phonetic);
        EXPECT_EQ(r[wfSoundFile], c.sound);
        EXPECT_EQ(r[wfOrthographic], c.in[wfOrthographic]);
        EXPECT_EQ(r[wfGraphicFile], c.in[wfGraphicFile]);
    }
}

TEST_F(EditModeTest, NewCategoryNamesAndPlaces)
{
    using E = WordListEditMode;
    // Names are compared without regard to case and the lowest free number is used: with "New
    // Category" and "NEW CATEGORY 1" taken, "New Category 2" is the first free name even though 3
    // exists.
    EXPECT_EQ(E::newCategoryName({"Vowels"}), QStringLiteral("New Category"));
    EXPECT_EQ(E::newCategoryName({"Vowels", "new category"}), QStringLiteral("New Category 1"));
    EXPECT_EQ(E::newCategoryName({"New Category", "NEW CATEGORY 1", "New Category 3"}),
              QStringLiteral("New Category 2"));

    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    // Before Vowels, then (while the first keeps its name) at the end.
    EXPECT_EQ(edit->addNewCategory(QStringLiteral("Vowels")), QStringLiteral("New Category"));
    EXPECT_EQ(fileCategories(), QStringList({"Consonants", "New Category", "Vowels", "Tones"}));
    // The first new category still holds "New Category", so the second gets number 1.
    EXPECT_EQ(edit->addNewCategory(), QStringLiteral("New Category 1"));
    EXPECT_EQ(fileCategories(), QStringList({"Consonants", "New Category", "Vowels", "Tones", "New Category 1"}));
    // A category with no words gives no value at all rather than an empty table.
    EXPECT_FALSE(reread()->wordsInCategory(QStringLiteral("New Category")).has_value()) << "no words";
}

TEST_F(EditModeTest, RenameIsRefusedOnAnotherCategorysNameInAnyCase)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    using R = WordListEditMode::RenameResult;
    struct Case {
        int index;
        const char *name;
        R result;
        const char *message; // empty: none
    };
    // The other category's name in any case is refused; blank space counts as no name; the
    // category's own exact name changes nothing; its own name in other letters is a real rename.
    const Case cases[] = {
        {0, "vowels", R::Refused, "'vowels' already exists."},
        {2, "CONSONANTS", R::Refused, "'CONSONANTS' already exists."},
        {0, "  ", R::Refused, "A category must have a name."},
        {1, "Vowels", R::Unchanged, ""},
        {1, "vowels", R::Renamed, ""}, // its own name in other letters
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        // Taken before each case so that refused and unchanged renames can be checked to leave the
        // file byte for byte as it was.
        const QByteArray before = readAll(list);
        EXPECT_EQ(edit->renameCategory(c.index, QString::fromUtf8(c.name)), c.result);
        // An empty message string means no message may be shown for this case.
        if (*c.message) {
            EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8(c.message)});
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
        }
        if (c.result != R::Renamed)
            EXPECT_EQ(readAll(list), before);
    }
    // Only the last case renamed anything, so index 1 is now "vowels".
    EXPECT_EQ(fileCategories(), QStringList({"Consonants", "vowels", "Tones"}));
}

TEST_F(EditModeTest, RenameThenStoreWordsUnderTheNewName)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    // Index 1 is Vowels in file order, and the renamed category keeps its place between Consonants
    // and Tones.
    ASSERT_EQ(edit->renameCategory(1, QStringLiteral("Short Vowels")), WordListEditMode::RenameResult::Renamed);
    ASSERT_TRUE(edit->storeCategoryWords(QStringLiteral("Short Vowels"),
                                         {rec("pɪt", "pit.wav"), rec("pɛt", "pet.wav"), rec("pʊt", "Put.wav")}));
    const auto words = reread()->wordsInCategory(QStringLiteral("Short Vowels"));
    ASSERT_TRUE(words);
    ASSERT_EQ(words->size(), 3);
    EXPECT_EQ((*words)[2][wfPhonetic], QStringLiteral("pʊt"));
    // The sound name "Put.wav" is stored lower-cased, as storedWord does.
    EXPECT_EQ((*words)[2][wfSoundFile], QStringLiteral("put.wav"));
    EXPECT_EQ(fileCategories(), QStringList({"Consonants", "Short Vowels", "Tones"})) << "stays in its place";
    // Storing under a name no longer there stores nothing.
    const QByteArray before = readAll(list);
    // Storing under a name that is no longer in the file still reports success but leaves the file
    // unchanged.
    EXPECT_TRUE(edit->storeCategoryWords(QStringLiteral("Vowels"), {rec("x", "x.wav")}));
    EXPECT_EQ(readAll(list), before);
}

TEST_F(EditModeTest, DeletingAsksAndDeletingTheLastLeavesAnEmptyCategoriesElement)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    // A No to the delete question leaves all three categories in place and returns false.
    ui.answers = {false};
    EXPECT_FALSE(edit->deleteCategory(QStringLiteral("Vowels")));
    EXPECT_EQ(ui.questions.last(), QStringLiteral("Are you sure you want to delete Vowels?"));
    EXPECT_EQ(fileCategories().size(), 3);
    for (const char *name : {"Vowels", "Consonants", "Tones"})
        EXPECT_TRUE(edit->deleteCategory(QString::fromUtf8(name)));
    EXPECT_TRUE(fileCategories().isEmpty());
    const QByteArray bytes = readAll(list);
    // With no category left the Categories element stays in the file, empty, in any of the three
    // usual forms.
    EXPECT_TRUE(bytes.contains("<Categories/>") || bytes.contains("<Categories />") ||
                bytes.contains("<Categories></Categories>"))
        << bytes.toStdString();
    EXPECT_FALSE(edit->deleteCategory(QStringLiteral("Tones"))) << "gone already";
}

TEST_F(EditModeTest, TitleChangedDuringEditModeStaysInTheCatalogueOnNo)
{
    int notified = 0;
    auto edit = make(doc, list, ui);
    // The counter shows how often titleChanged is emitted; one storeTitle emits it once.
    QObject::connect(edit.get(), &WordListEditMode::titleChanged, [&](const QString &) { ++notified; });
    ASSERT_TRUE(edit->enter());
    ASSERT_TRUE(edit->storeTitle(QStringLiteral("Minimal Pairs")));
    EXPECT_EQ(notified, 1);
    // The catalogue entry takes the new title at once, not only when leaving.
    EXPECT_EQ((*wordListCatalogue())[0].title, QStringLiteral("Minimal Pairs"));
    ui.answers = {false};
    // Restoring puts the old ID back into the file, but the edit mode's title and the catalogue
    // keep the title set during edit mode.
    ASSERT_EQ(edit->leave(), WordListEditMode::LeaveResult::Restored);
    EXPECT_EQ(reread()->id(), QStringLiteral("Sample")) << "the file went back";
    EXPECT_EQ(edit->title(), QStringLiteral("Minimal Pairs"));
    EXPECT_EQ((*wordListCatalogue())[0].title, QStringLiteral("Minimal Pairs"));
}

TEST_F(EditModeTest, FontsTitleAndSoundFolderAreStored)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    // Starts from the fonts the list already holds, so only the gloss font differs when the two
    // are compared after reading back.
    WordListFonts fonts = readWordListFonts(doc);
    fonts[int(FontColumn::Gloss)] = {QStringLiteral("DejaVu Sans"), 11, true, true};
    ASSERT_TRUE(edit->storeFonts(fonts));
    // The sound path is stored as given, trailing slash included.
    ASSERT_TRUE(edit->storeSoundPath(QStringLiteral("/srv/sounds/")));
    const auto d = reread();
    EXPECT_EQ(readWordListFonts(*d), fonts);
    EXPECT_EQ(d->soundPath(), QStringLiteral("/srv/sounds/"));
}

// ---------------------------------------------------------------- one backup per list

TEST_F(EditModeTest, EachListHasItsOwnBackupAndASecondEditModeOnOneListIsRefused)
{
    // A second list with the same file name in another folder, so the backup names must differ by
    // more than the file name.
    const QString other = writeList(QStringLiteral("other/sample.xml"), sampleList("Other"));
    const QByteArray otherOriginal = readAll(other);
    WordListDocument otherDoc;
    ASSERT_TRUE(otherDoc.load(other));
    auto a = make(doc, list, ui);
    auto b = make(otherDoc, other, ui);
    ASSERT_TRUE(a->enter());
    ASSERT_TRUE(b->enter());
    EXPECT_NE(WordListBackup(list).backupFile(), WordListBackup(other).backupFile())
        << "same file name, other folder";
    ASSERT_TRUE(a->storeTitle(QStringLiteral("A")));
    ASSERT_TRUE(b->storeTitle(QStringLiteral("B")));

    // A second window on the same file.
    WordListDocument again;
    again.load(list);
    ScriptedUi ui2;
    // A third edit mode on the first list, with its own ScriptedUi so its questions and messages
    // are counted apart.
    auto c = make(again, list, ui2);
    // Entry is refused while the first edit mode on this file is on, with a message and before the
    // entry question is asked.
    EXPECT_FALSE(c->enter());
    EXPECT_TRUE(ui2.questions.isEmpty()) << "refused before asking";
    ASSERT_EQ(ui2.messages.size(), 1);
    EXPECT_TRUE(ui2.messages[0].contains(QStringLiteral("already being edited")));

    // Leaving the first with No brings back its own list only.
    ui.answers = {false};
    // Restoring list leaves the other list as B, so each edit mode restores only its own backup.
    ASSERT_EQ(a->leave(), WordListEditMode::LeaveResult::Restored);
    EXPECT_EQ(readAll(list), original);
    WordListDocument o;
    o.load(other);
    EXPECT_EQ(o.id(), QStringLiteral("B"));
    ui.answers = {false};
    ASSERT_EQ(b->leave(), WordListEditMode::LeaveResult::Restored);
    EXPECT_EQ(readAll(other), otherOriginal);

    // Free again once left.
    ui2.answers = {true};
    EXPECT_TRUE(c->enter());
}

TEST_F(EditModeTest, ALiveEditModeIsNotOfferedForRecovery)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    // The backup of an edit mode that is on in this process is not reported as left behind.
    EXPECT_TRUE(WordListBackup::findLeftBehind().isEmpty());
}

// Run only as the child of the test below: enters edit mode on the list named
// by the environment, changes it and is killed.
TEST(EditModeKilled, DISABLED_ChildEntersEditModeAndIsKilled)
{
    // The parent test passes its settings file and list path through the environment, since the
    // child is a separate process.
    const QString ini = qEnvironmentVariable("QUILLET_KILL_INI");
    const QString list = qEnvironmentVariable("QUILLET_KILL_LIST");
    ASSERT_FALSE(ini.isEmpty());
    // Using the parent's settings file puts the backup where the parent will look for it.
    appContext().settingsFile = ini;
    setProgramFolder(QFileInfo(ini).absolutePath()); // the user's data folder of a portable program
    WordListDocument d;
    ASSERT_TRUE(d.load(list));
    ScriptedUi u;
    WordListEditMode edit(d, list, QStringLiteral("Sample"), u.ui());
    ASSERT_TRUE(edit.enter());
    ASSERT_TRUE(edit.storeTitle(QStringLiteral("Edited before the kill")));
    // SIGKILL cannot be caught, so no leave and no destructor runs: the backup and the edited list
    // stay on disk.
    std::raise(SIGKILL);
}

TEST_F(EditModeTest, ABackupLeftByAKilledProgramIsOfferedBack)
{
    // One round returns to the backup's copy and the other keeps the edited list.
    for (const bool keepEdited : {false, true}) {
        SCOPED_TRACE(keepEdited ? "keep the edited list" : "return to the copy");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUILLET_KILL_INI"), appContext().settingsFile);
        env.insert(QStringLiteral("QUILLET_KILL_LIST"), list);
        child.setProcessEnvironment(env);
        // Runs this same test program again with only the child test selected; disabled tests run
        // only because of the extra flag.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=EditModeKilled.DISABLED_ChildEntersEditModeAndIsKilled")});
        // Waits at most 60000 ms for the child.
        ASSERT_TRUE(child.waitForFinished(60000));
        // A process killed by a signal ends with CrashExit; otherwise the child's output is
        // printed to show why.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        // The child's edit reached the file before it was killed.
        ASSERT_EQ(reread()->id(), QStringLiteral("Edited before the kill"));

        const auto left = WordListBackup::findLeftBehind();
        ASSERT_EQ(left.size(), 1);
        // Canonical paths are compared, since the path stored with the backup may be written
        // differently from list.
        EXPECT_EQ(QFileInfo(left[0].listFile).canonicalFilePath(), QFileInfo(list).canonicalFilePath());
        // recover with keepEdited true keeps the list as edited; with false the copy is written
        // back, which must equal the original bytes.
        ASSERT_TRUE(WordListBackup::recover(left[0], keepEdited));
        EXPECT_EQ(reread()->id(), keepEdited ? QStringLiteral("Edited before the kill") : QStringLiteral("Sample"));
        if (!keepEdited)
            EXPECT_EQ(readAll(list), original);
        // After recovery the backup is gone, so it is offered only once.
        EXPECT_TRUE(WordListBackup::findLeftBehind().isEmpty()) << "offered once";
        // The list can be edited again.
        auto edit = make(doc, list, ui);
        ASSERT_TRUE(edit->enter());
        ui.answers = {true};
        edit->leave();
        // Writes the original bytes back so the next round starts from the unchanged sample.
        dir.write(QStringLiteral("lists/sample.xml"), original);
    }
}

// ---------------------------------------------------------------- undo and redo

TEST_F(EditModeTest, EveryOperationUndoesAndRedoesWithTheFileSavedAtEachStep)
{
    struct Op {
        const char *name;
        std::function<bool(WordListEditMode &)> run;
        std::function<bool(const WordListDocument &)> applied; // true when the file shows the change
    };
    // Each entry names an operation, runs it and checks the reread file for its effect; all of
    // them apply to the sample as changed by the entries before.
    const Op ops[] = {
        {"store words", [](WordListEditMode &e) { return e.storeCategoryWords("Vowels", {rec("pʊt", "put.wav")}); },
         [](const WordListDocument &d) { return d.wordsInCategory("Vowels")->size() == 1; }},
        {"rename", [](WordListEditMode &e) { return e.renameCategory(2, "Pitch") == WordListEditMode::RenameResult::Renamed; },
         [](const WordListDocument &d) { return d.categoryNames().contains("Pitch"); }},
        {"add", [](WordListEditMode &e) { return e.addNewCategory("Vowels").has_value(); },
         [](const WordListDocument &d) { return d.categoryNames().value(1) == "New Category"; }},
        {"delete", [](WordListEditMode &e) { return e.deleteCategory("Consonants"); },
         [](const WordListDocument &d) { return !d.categoryNames().contains("Consonants"); }},
        {"fonts",
         [](WordListEditMode &e) {
             // Value-initialised fonts with only index 0 set; the check reads the phonetic font's
             // size and bold flag.
             WordListFonts f{};
             f[0] = {"DejaVu Serif", 20, true, false};
             return e.storeFonts(f);
         },
         [](const WordListDocument &d) { return d.phoneticFontSize() == 20 && d.phoneticFontBold(); }},
        {"title", [](WordListEditMode &e) { return e.storeTitle("Retitled"); },
         [](const WordListDocument &d) { return d.id() == "Retitled"; }},
        {"sound path", [](WordListEditMode &e) { return e.storeSoundPath("Other Sounds"); },
         [](const WordListDocument &d) { return d.soundPath() == "Other Sounds"; }},
    };
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    // Counts documentReplaced; each undo and each redo emits it once, so seven operations give 2 ×
    // 7 = 14.
    int replaced = 0;
    QObject::connect(edit.get(), &WordListEditMode::documentReplaced, [&] { ++replaced; });
    // At first this equals original, since entering does not change the list file.
    QByteArray before = readAll(list);
    for (const Op &op : ops) {
        SCOPED_TRACE(op.name);
        ASSERT_TRUE(op.run(*edit));
        const QByteArray after = readAll(list);
        ASSERT_NE(after, before);
        ASSERT_TRUE(op.applied(*reread()));
        // Every operation leaves an undo step with a non-empty text.
        EXPECT_EQ(edit->undoStack().undoText().isEmpty(), false);

        // Undo writes the previous bytes back to the file exactly and replaces the in-memory
        // document from it.
        edit->undo();
        EXPECT_EQ(readAll(list), before);
        EXPECT_FALSE(op.applied(*reread()));
        EXPECT_FALSE(op.applied(doc)) << "the document follows the file";
        // Undoing the title also puts back the edit mode's title and the catalogue entry.
        if (QString::fromLatin1(op.name) == "title") {
            EXPECT_EQ(edit->title(), QStringLiteral("Sample"));
            EXPECT_EQ((*wordListCatalogue())[0].title, QStringLiteral("Sample"));
        }
        // Redo writes the bytes the operation had produced, byte for byte.
        edit->redo();
        EXPECT_EQ(readAll(list), after);
        EXPECT_TRUE(op.applied(doc));
        // Each operation is applied on top of the previous one, so the undo steps pile up.
        before = after;
    }
    EXPECT_EQ(replaced, 2 * int(std::size(ops)));
    // All the way back to the file as it was when editing began.
    while (edit->undoStack().canUndo())
        edit->undo();
    EXPECT_EQ(readAll(list), original);
    // Leaving clears the steps: a later edit mode starts afresh.
    ui.answers = {true};
    // Leaving with Yes empties the undo stack.
    edit->leave();
    EXPECT_EQ(edit->undoStack().count(), 0);
}

TEST_F(EditModeTest, AStoreThatChangesNothingIsNoUndoStep)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    // The file holds "PET.WAV" and this stores "pet.wav", so the first store may change the file;
    // the second stores exactly the same words and must add no step.
    ASSERT_TRUE(edit->storeCategoryWords("Vowels", {rec("pɪt", "pit.wav"), rec("pɛt", "pet.wav")}));
    const int steps = edit->undoStack().count();
    ASSERT_TRUE(edit->storeCategoryWords("Vowels", {rec("pɪt", "pit.wav"), rec("pɛt", "pet.wav")}));
    EXPECT_EQ(edit->undoStack().count(), steps);
}

// ---------------------------------------------------------------- failed saves


TEST_F(EditModeTest, AFailedSaveIsToldOnceKeepsTheFileAndStaysInEditMode)
{
    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    {
        // While this object exists every save fails; leaving the block lets saving work again.
        DiskFull full;
        // All three failing operations return their failure value, but the warning about them is
        // shown only once.
        EXPECT_FALSE(edit->storeCategoryWords("Vowels", {rec("pʊt", "put.wav")}));
        EXPECT_EQ(edit->renameCategory(0, QStringLiteral("Stops")), WordListEditMode::RenameResult::Failed);
        EXPECT_FALSE(edit->storeTitle(QStringLiteral("Never")));
    }
    ASSERT_EQ(ui.warnings.size(), 1) << "told once";
    // The warning names the list file.
    EXPECT_TRUE(ui.warnings[0].contains(list)) << ui.warnings[0].toStdString();
    EXPECT_EQ(readAll(list), original);
    // After a failed save the document is loaded from the file again, so the unsaved category
    // names, ID and title are gone and no undo step is left.
    EXPECT_EQ(doc.categoryNames(), QStringList({"Consonants", "Vowels", "Tones"})) << "back to the file";
    EXPECT_EQ(doc.id(), QStringLiteral("Sample"));
    EXPECT_EQ(edit->title(), QStringLiteral("Sample"));
    EXPECT_EQ(edit->undoStack().count(), 0);

    // Saving works again: a later failure is told again.
    ASSERT_TRUE(edit->storeTitle(QStringLiteral("Saved")));
    {
        DiskFull full;
        EXPECT_FALSE(edit->storeTitle(QStringLiteral("Never")));
        // Leaving stores the shown category first: failing, the user chooses
        // between staying and leaving without those words (here: staying),
        // before any question about keeping changes.
        const int questions = ui.questions.size();
        // No to leaving without the words means staying in edit mode; the keep-changes question is
        // never reached.
        ui.answers = {false};
        EXPECT_EQ(edit->leave("Vowels", WordTable{rec("pʊt", "put.wav")}), WordListEditMode::LeaveResult::Stayed);
        ASSERT_EQ(ui.questions.size(), questions + 1);
        EXPECT_TRUE(ui.questions.last().contains(list)) << ui.questions.last().toStdString();
        EXPECT_TRUE(ui.questions.last().endsWith(QStringLiteral("Leave edit mode without these words?")));
    }
    // One warning from the first block and one from the second.
    EXPECT_EQ(ui.warnings.size(), 2);
    EXPECT_TRUE(edit->on());
    // Staying keeps the backup, so a later No could still restore the file.
    EXPECT_TRUE(QFile::exists(WordListBackup(list).backupFile()));
    // Saving works again, so the shown words are stored and the keep question is answered Yes.
    ui.answers = {true};
    EXPECT_EQ(edit->leave("Vowels", WordTable{rec("pʊt", "put.wav")}), WordListEditMode::LeaveResult::Kept);
    EXPECT_EQ(reread()->wordsInCategory("Vowels")->size(), 1);
}

// With installed folders set, the backup goes into the user's data folder and nothing is written
// beside the settings file.
TEST_F(EditModeTest, InstalledTheBackupGoesToTheUsersDataFolder)
{
    const QString data = dir.path(QStringLiteral("share/")), userData = dir.path(QStringLiteral("home/data/")),
                  userSettings = dir.path(QStringLiteral("home/config/"));
    for (const QString &d : {data, userData, userSettings})
        QDir().mkpath(d);
    setInstalledFolders(data, userData, userSettings);
    // The destructor undoes the folder setup and the settings path even when an ASSERT ends the
    // test early.
    struct Restore {
        // The default member initialiser keeps the settings path as it was before this test
        // changes it.
        QString ini = appContext().settingsFile;
        ~Restore()
        {
            clearInstalledFolders();
            appContext().settingsFile = ini;
        }
    } restore;
    appContext().settingsFile = userSettings + QStringLiteral("Quillet.ini");
    dir.write(QStringLiteral("home/config/Quillet.ini"), "[Settings]\n");

    auto edit = make(doc, list, ui);
    ASSERT_TRUE(edit->enter());
    const QString backup = WordListBackup(list).backupFile();
    EXPECT_TRUE(backup.startsWith(userData)) << backup.toStdString();
    EXPECT_EQ(readAll(backup), original);
    // QDir::Hidden lists files whose names start with a dot as well, so a hidden backup in the
    // settings folder would also fail the check.
    EXPECT_EQ(QDir(userSettings).entryList(QDir::Files | QDir::Hidden), QStringList{"Quillet.ini"})
        << "nothing of edit mode beside the settings";
    ui.answers = {true};
    EXPECT_EQ(edit->leave(), WordListEditMode::LeaveResult::Kept);
    EXPECT_FALSE(QFile::exists(backup));
}

// With the list file removed there is nothing to copy, so entry fails without turning edit mode
// on.
TEST_F(EditModeTest, NoBackupNoEditMode)
{
    // A list file that cannot be read cannot be copied.
    QFile::remove(list);
    auto edit = make(doc, list, ui);
    EXPECT_FALSE(edit->enter());
    EXPECT_FALSE(edit->on());
    // Exactly one warning is shown, and it mentions that no copy was made.
    ASSERT_EQ(ui.warnings.size(), 1);
    EXPECT_TRUE(ui.warnings[0].contains(QStringLiteral("no copy")));
}

} // namespace
