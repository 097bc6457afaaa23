// The word list catalogue: start-up rewrite of [WordListPaths], the
// converter hand-off and the shipped lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "foundation/SettingsFile.h"
#include "foundation/StatusText.h"
#include "wordlists/WordListCatalogue.h"
#include "foundation/ApplicationStartup.h"
#include "support/FullDisk.h"
#include "support/InstalledTree.h"
#include "support/TempProgramFolder.h"
#include "wordlists/WordListDocument.h"

namespace {

// Reads a whole file so a test can compare settings byte for byte; the open result is not checked,
// and a file that cannot be opened reads as empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Builds the smallest list file the catalogue reads a title from. A null id leaves out the ID
// attribute entirely, while QByteArray("") writes ID="", so tests can check both a missing
// identifier and an empty one; for example, listFile("A") gives <IPAWordListDef ID="A">.
QByteArray listFile(const QByteArray &id)
{
    return "<?xml version='1.0'?>\n<IPAWordListDef" + (id.isNull() ? QByteArray() : " ID=\"" + id + "\"") +
           "><GeneralInfo/><Categories/></IPAWordListDef>\n";
}

// Gives each test its own program folder through tmp, so appContext().settingsFile is tmp's
// Quillet.ini.
class CatalogueTest : public ::testing::Test {
protected:
    // The catalogue is global, so it is cleared before and after each test; otherwise one test's
    // rows would show up in the next.
    void SetUp() override { wordListCatalogue().reset(); }
    void TearDown() override { wordListCatalogue().reset(); }

    // The rows of [WordListPaths] as the settings file holds them, one a line.
    std::string sectionLines() const
    {
        // An absent section yields an empty string, the same as a section with no rows.
        QStringList out;
        const auto t = readIniSection(appContext().settingsFile, "WordListPaths");
        if (t)
            for (const IniRow &r : *t)
                out << r.key + "=" + r.value;
        return out.join('\n').toStdString();
    }
    static std::string lines(const QStringList &l) { return l.join('\n').toStdString(); }

    void installConverter(const QByteArray &script)
    {
        tmp.write("QuilletWLtoXML", script);
        QFile::setPermissions(tmp.path("QuilletWLtoXML"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    TempProgramFolder tmp;
};

// Only the extension of the last path part changes. A dot in a folder name is not an extension, a
// trailing dot gains "xml", and a name with no extension or an empty path is returned unchanged.
TEST(ChangeExtensionToXml, OnlyTheFileNamesExtension)
{
    const struct {
        const char *in, *out;
    } cases[] = {
        {"/lists/old.wl", "/lists/old.xml"},
        {"/lists/old.tar.wl", "/lists/old.tar.xml"},
        {"/a.b/list", "/a.b/list"},
        {"/lists/list", "/lists/list"},
        {"list.", "list.xml"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(changeExtensionToXml(c.in), c.out) << c.in;
}

// A section that holds only a comment counts as no section: the catalogue stays null, the count is
// -1, and the file is not rewritten.
TEST_F(CatalogueTest, NoSectionLeavesTheCatalogueAbsentAndTheFileAlone)
{
    const QByteArray ini = "[Paths]\nSounds=\n\n[WordListPaths]\n; only a comment\n";
    tmp.write("Quillet.ini", ini);
    loadWordListCatalogue();
    EXPECT_FALSE(wordListCatalogue());
    EXPECT_EQ(wordListCount(), -1);
    EXPECT_EQ(readAll(appContext().settingsFile), ini);
}

// Across these tests wordListCount() is the highest index, one less than the number of rows. Here
// it is 4 for five rows.
TEST_F(CatalogueTest, StartupTakesTitlesFromTheFiles)
{
    // Lists outside the program folder keep their full paths.
    QTemporaryDir outside;
    const QString lists = outside.path() + "/";
    // Three list files: one with an identifier, one with no ID attribute (null id) and one with
    // ID="" (empty id). The last two must both keep the title from the settings.
    for (const auto &[name, id] : {std::pair{"greek.xml", QByteArray("Greek Vowels")},
                                   std::pair{"untitled.xml", QByteArray()}, std::pair{"empty-id.xml", QByteArray("")}}) {
        QFile f(lists + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(listFile(id));
    }
    tmp.write("WordLists/Shipped.xml", listFile("Shipped One"));
    // The Rel row's text differs in case from the file written above, yet the test expects the
    // title read from that file and the path text kept as written.
    tmp.write("Quillet.ini", ("[Paths]\nSounds=\n\n[WordListPaths]\nGreek=" + lists + "greek.xml\n"
                              "Gone=" + lists + "missing.xml\n"
                              "Same=" + lists + "untitled.xml\n"
                              "Same=" + lists + "empty-id.xml\n"
                              "Rel=wordlists/shipped.xml\n"
                              "\n[Settings]\nRepeatCount=1\n")
                                 .toUtf8());
    loadWordListCatalogue();
    ASSERT_TRUE(wordListCatalogue());
    ASSERT_EQ(wordListCount(), 4);
    EXPECT_EQ((*wordListCatalogue())[0].title, "Greek Vowels");
    EXPECT_EQ((*wordListCatalogue())[1].title, "Gone") << "a missing file keeps its row";
    EXPECT_EQ((*wordListCatalogue())[2].title, "Same") << "a file without identifier keeps the title";
    EXPECT_EQ((*wordListCatalogue())[3].title, "Same");
    EXPECT_EQ((*wordListCatalogue())[4].title, "Shipped One") << "relative paths are found in the program folder";
    EXPECT_EQ((*wordListCatalogue())[4].path, "wordlists/shipped.xml") << "the catalogue keeps the text it read";
    EXPECT_EQ((*wordListCatalogue())[4].fullPath(), tmp.path("wordlists/shipped.xml")) << "and resolves it for use";

    // The key of each row is replaced by the title from its file, where there is one. Two equal
    // keys are not merged, and no path is normalised.
    EXPECT_EQ(sectionLines(), lines({"Greek Vowels=" + lists + "greek.xml", "Gone=" + lists + "missing.xml",
                                           "Same=" + lists + "untitled.xml", "Same=" + lists + "empty-id.xml",
                                           "Shipped One=wordlists/shipped.xml"}))
        << "equal titles stay two lines; every path is written as it was read";
    EXPECT_EQ(readIni("Settings", "RepeatCount"), "1") << "other sections are untouched";

    // A second start-up changes nothing more.
    const QByteArray once = readAll(appContext().settingsFile);
    // Loading again from the rewritten file must give exactly the same bytes, so the start-up
    // rewrite settles after one pass.
    wordListCatalogue().reset();
    loadWordListCatalogue();
    EXPECT_EQ(readAll(appContext().settingsFile), once);
}

// The converter's arguments are "/n", "/t", and then the title in quotation marks followed
// directly by the path. Quotation marks inside the title are passed on as they are.
TEST_F(CatalogueTest, OldFormatListGoesToTheConverter)
{
    // The stand-in converter writes one argument per line.
    installConverter("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    tmp.write("lists/old list.wl", "old binary format \x01\x02");
    tmp.write("lists/new.xml", listFile("New"));
    const QString old = tmp.path("lists/old list.wl");
    tmp.write("Quillet.ini", ("[WordListPaths]\nMy \"Old\" List=" + old + "\nN=" + tmp.path("lists/new.xml") + "\n").toUtf8());

    EXPECT_EQ(converterArguments("T", "/p/x.wl"), QStringList({"/n", "/t", "\"T\"/p/x.wl"}));
    loadWordListCatalogue();
    EXPECT_EQ(QString::fromUtf8(readAll(tmp.path("args.txt"))),
              "/n\n/t\n\"My \"Old\" List\"" + old + "\n")
        << "title in quotation marks, then the path at once, as one argument";
    ASSERT_EQ(wordListCount(), 1);
    EXPECT_EQ((*wordListCatalogue())[0].path, tmp.path("lists/old list.xml"));
    EXPECT_EQ((*wordListCatalogue())[1].title, "New");
    EXPECT_EQ(sectionLines(), lines({"My \"Old\" List=" + tmp.path("lists/old list.xml"), "New=" + tmp.path("lists/new.xml")}))
        << "only the converted path changes, and only its extension";
}

// With no converter present, loading stops at the old-format row. The settings keep their bytes,
// the rows read so far stay in memory, the old row keeps its .wl path, and a later sync reports
// failure.
TEST_F(CatalogueTest, MissingConverterStopsAndLeavesTheSettingsAlone)
{
    tmp.write("lists/old.wl", "not xml");
    tmp.write("lists/a.xml", listFile("A title"));
    const QByteArray ini = ("[WordListPaths]\nA=" + tmp.path("lists/a.xml") + "\nOld=" + tmp.path("lists/old.wl") +
                            "\n")
                               .toUtf8();
    tmp.write("Quillet.ini", ini);
    loadWordListCatalogue();
    EXPECT_EQ(readAll(appContext().settingsFile), ini);
    ASSERT_EQ(wordListCount(), 1);
    EXPECT_EQ((*wordListCatalogue())[0].title, "A title") << "rows before the failure were read";
    EXPECT_EQ((*wordListCatalogue())[1].path, tmp.path("lists/old.wl"));
    EXPECT_FALSE(syncWordListCatalogue());
}

// The sink keeps only the latest status text, so each check sees the last message start-up showed.
TEST_F(CatalogueTest, StatusTextDuringStartup)
{
    QString status;
    setStatusSink([&](const QString &text) { status = text; });
    tmp.write("lists/old.wl", "not xml");
    tmp.write("Quillet.ini", ("[WordListPaths]\nOld=" + tmp.path("lists/old.wl") + "\n").toUtf8());

    // Without the converter the converting message stays.
    status = "before";
    loadWordListCatalogue();
    EXPECT_EQ(status, "Converting word lists to XML format.");

    // With it, start-up ends with an empty status text.
    installConverter("#!/bin/sh\nexit 0\n");
    wordListCatalogue().reset();
    status = "before";
    loadWordListCatalogue();
    EXPECT_EQ(status, "");
    EXPECT_EQ(sectionLines(), ("Old=" + tmp.path("lists/old.xml")).toStdString());
    setStatusSink({});
}

// Saving escapes the titles as they are written: "Two = 2\nlines" becomes "Two - 2 lines", and
// ";odd" gets a leading "-" so it is not read back as a comment. An empty title gives a line
// starting with "=". Memory keeps each title exactly as given.
TEST_F(CatalogueTest, SaveWithRowsReplacesTheCatalogue)
{
    tmp.write("Quillet.ini", "[WordListPaths]\nA=/x/a.xml\n\n[Settings]\nRepeatCount=2\n");
    const WordListTable rows = {{"One", "/x/one.xml"},
                                {"Two = 2\nlines", tmp.path("WordLists/two.xml")},
                                {";odd", "/x/odd.xml"},
                                {"", "/x/untitled.xml"}};
    saveWordListCatalogue(rows);
    ASSERT_TRUE(wordListCatalogue());
    EXPECT_EQ(wordListCatalogue()->size(), 4);
    EXPECT_EQ((*wordListCatalogue())[1].title, rows[1].title) << "memory keeps the title as given";
    EXPECT_EQ(sectionLines(), lines({"One=/x/one.xml", "Two - 2 lines=" + tmp.path("WordLists/two.xml"), "-;odd=/x/odd.xml",
                                           "=/x/untitled.xml"}))
        << "every row stays one readable line";
    EXPECT_EQ(readIni("Settings", "RepeatCount"), "2");

    // Saving an empty table clears the catalogue and removes the section, but other sections stay.
    saveWordListCatalogue(WordListTable());
    EXPECT_FALSE(wordListCatalogue()) << "an empty catalogue is absent";
    EXPECT_FALSE(readIniSection(appContext().settingsFile, "WordListPaths"));
    EXPECT_EQ(readIni("Settings", "RepeatCount"), "2");
}

// Installed, shipped lists are found in share/quillet whatever the current
// folder, and the user's settings keep them relative to it; the user's own
// lists elsewhere keep their full paths.
TEST(InstalledCatalogue, ShippedListsResolveInTheDataFolder)
{
    // This test has no fixture, so it clears the global catalogue itself at the start and at the
    // end.
    wordListCatalogue().reset();
    InstalledTree t;
    InstalledTree::write(t.share("WordLists/a.xml"), listFile("Shipped list"));
    const QString own = t.home(".local/share/Quillet/mine.xml");
    InstalledTree::write(own, listFile("Mine"));
    InstalledTree::write(t.share("Quillet.ini"), ("[WordListPaths]\nA=WordLists/a.xml\nB=" + own + "\n").toUtf8());
    // The shipped settings lie in share/quillet, and after this call the active settings file must
    // be the user's copy under the XDG config home.
    ASSERT_TRUE(initApplicationState(t.home("tmp")));
    ASSERT_EQ(appContext().settingsFile, t.userSettings());

    loadWordListCatalogue();
    ASSERT_EQ(wordListCount(), 1);
    EXPECT_EQ((*wordListCatalogue())[0].fullPath(), t.share("WordLists/a.xml"));
    EXPECT_EQ((*wordListCatalogue())[0].title, "Shipped list");
    EXPECT_EQ((*wordListCatalogue())[1].fullPath(), own);
    const auto rows = readIniSection(appContext().settingsFile, "WordListPaths");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    // The shipped row stays relative in the user's file, while the user's own list keeps its full
    // path.
    EXPECT_EQ((*rows)[0].value, "WordLists/a.xml");
    EXPECT_EQ((*rows)[1].value, own);
    wordListCatalogue().reset();
}

TEST(InstalledCatalogue, ConverterBesideTheProgramOrInTheUsersDataFolder)
{
    InstalledTree t;
    InstalledTree::write(t.share("Quillet.ini"), "");
    ASSERT_TRUE(initApplicationState(t.home("tmp")));
    const QString own = t.home(".local/share/Quillet/QuilletWLtoXML");
    // The lookup order shown here is the program folder first, then the user's data folder. When
    // neither holds a converter, the program folder's path is still returned.
    EXPECT_EQ(converterProgram(), t.bin("QuilletWLtoXML")) << "none anywhere: the program folder's, which fails to start";
    InstalledTree::write(own, "#!/bin/sh\n");
    EXPECT_EQ(converterProgram(), own);
    InstalledTree::write(t.bin("QuilletWLtoXML"), "#!/bin/sh\n");
    EXPECT_EQ(converterProgram(), t.bin("QuilletWLtoXML"));
}

// The catalogue's contract with the user's file: a path's text is
// never rewritten, so a missing list's line reads exactly as before.
TEST_F(CatalogueTest, PathsAreWrittenBackAsTheyWereRead)
{
    tmp.write("WordLists/here.xml", listFile("Here"));
    // One row points at a missing file, one uses "..", and one uses "./". All three must be
    // written back in the same form.
    const QByteArray ini = ("[WordListPaths]\nGone=" + tmp.path("WordLists/gone.xml") + "\nHere=" +
                            tmp.path("WordLists/../WordLists/here.xml") + "\nRel=./WordLists/here.xml\n\n[Settings]\nk=v\n")
                               .toUtf8();
    tmp.write("Quillet.ini", ini);
    loadWordListCatalogue();
    ASSERT_EQ(wordListCount(), 2);
    EXPECT_EQ((*wordListCatalogue())[1].title, "Here");
    EXPECT_EQ((*wordListCatalogue())[2].fullPath(), tmp.path("WordLists/here.xml"));
    QByteArray expected = ini;
    // Only the key of the Rel row changes, because its file gives the title "Here". Path texts
    // stay as they were read.
    expected.replace("\nRel=", "\nHere="); // the title alone follows the file
    EXPECT_EQ(readAll(appContext().settingsFile), expected);
}

TEST_F(CatalogueTest, AnUnchangedCatalogueIsNotWrittenAtStartup)
{
    tmp.write("WordLists/a.xml", listFile("A"));
    tmp.write("Quillet.ini", "[WordListPaths]\nA=WordLists/a.xml\nMissing=/nowhere/m.xml\n");
    // Replacing the file, for example by renaming a new copy over it, would give it a new inode.
    // An equal inode shows the file was not rewritten.
    struct stat before {};
    ::stat(QFile::encodeName(appContext().settingsFile).constData(), &before);
    loadWordListCatalogue();
    struct stat after {};
    ::stat(QFile::encodeName(appContext().settingsFile).constData(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was replaced although nothing changed";
}

// Starting with a full disk: nothing to change costs nothing, and a change
// that cannot be written leaves the file whole and says so.
TEST_F(CatalogueTest, StartupOnAFullDiskKeepsTheSettings)
{
    SmallFileSystem fs;
    if (!fs.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    setProgramFolder(fs.path());
    appContext().settingsFile = fs.path("Quillet.ini");
    QByteArray settings = "[Settings]\nRepeatCount=1\n" + QByteArray(3000, ';') + "\n[WordListPaths]\n";
    putFile(fs.path("a.xml"), listFile("Title A"));
    QString status;
    setStatusSink([&](const QString &s) { status = s; });
    // "Title A" matches the ID in the file, so nothing needs writing and the status ends empty.
    // "Old title" forces a rewrite that cannot fit on the disk: the file must keep its bytes, no
    // temporary file may remain, and the status must name the settings file.
    for (const char *title : {"Title A", "Old title"}) {
        SCOPED_TRACE(title);
        wordListCatalogue().reset();
        // Removing the last round's filler frees space so the settings text can be written in full
        // before the disk is filled again.
        QFile::remove(fs.path(".filler"));
        const QByteArray text = settings + title + "=a.xml\n";
        putFile(appContext().settingsFile, text);
        ASSERT_TRUE(fs.leaveFree(0));
        status = "before";
        loadWordListCatalogue();
        EXPECT_EQ(fileBytes(appContext().settingsFile), text);
        EXPECT_EQ(fs.names(), QStringList({"Quillet.ini", "a.xml"}));
        if (QByteArray(title) == "Title A")
            EXPECT_EQ(status, "");
        else
            EXPECT_TRUE(status.contains(appContext().settingsFile)) << status.toStdString();
    }
    setStatusSink({});
}

TEST_F(CatalogueTest, AListWithEntitiesIsNeitherConvertedNorRetitled)
{
    installConverter("#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    // The ID is given through an internal entity. Such a list must not be handed to the converter,
    // and its title must not change.
    tmp.write("lists/ent.xml", "<?xml version='1.0'?><!DOCTYPE IPAWordListDef [<!ENTITY x \"XX\">]>"
                               "<IPAWordListDef ID=\"&x;\"><GeneralInfo/><Categories/></IPAWordListDef>\n");
    tmp.write("Quillet.ini", "[WordListPaths]\nMine=lists/ent.xml\n");
    loadWordListCatalogue();
    EXPECT_FALSE(QFile::exists(tmp.path("ran"))) << "the converter would replace the list";
    // A count of 0 here means one row.
    ASSERT_EQ(wordListCount(), 0);
    EXPECT_EQ((*wordListCatalogue())[0].title, "Mine");
    EXPECT_EQ(sectionLines(), "Mine=lists/ent.xml");
}

TEST(ShippedWordLists, AreRegisteredValidAndHaveTheirSounds)
{
    // The default settings file registers the lists of the program folder.
    const QString folder = QStringLiteral(QUILLET_PROGRAM_DIR "/");
    const auto section = readIniSection(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"), "WordListPaths");
    ASSERT_TRUE(section);
    ASSERT_GE(section->size(), 2);
    setProgramFolder(folder);
    for (const IniRow &row : *section) {
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_FALSE(QDir::isAbsolutePath(row.value)) << "shipped lists move with the program folder";
        // Relative rows resolve against the program folder set above. The folder is reset at the
        // end of the test so later tests do not inherit it.
        const QString path = wordListFullPath(row.value);
        WordListDocument doc;
        ASSERT_TRUE(doc.load(path));
        EXPECT_TRUE(doc.isFileValidWL());
        EXPECT_EQ(doc.id(), row.key);
        EXPECT_FALSE(doc.phoneticFontName().isEmpty());
        const QStringList cats = doc.categoryNames();
        EXPECT_GE(cats.size(), 3);
        // Sound folders are relative to the list file.
        const QString soundFolder = QDir(QFileInfo(path).absolutePath()).filePath(doc.soundPath());
        int words = 0;
        for (const QString &c : cats) {
            const auto table = doc.wordsInCategory(c);
            ASSERT_TRUE(table) << c.toStdString();
            for (const WordRecord &w : *table) {
                ++words;
                EXPECT_FALSE(w[wfPhonetic].isEmpty());
                EXPECT_FALSE(w[wfGloss].isEmpty());
                const QString wav = QDir(soundFolder).filePath(w[wfSoundFile].toLower());
                EXPECT_GT(QFileInfo(wav).size(), 1000) << wav.toStdString();
            }
        }
        EXPECT_GE(words, 12);
    }
    setProgramFolder(QString());
}

} // namespace
