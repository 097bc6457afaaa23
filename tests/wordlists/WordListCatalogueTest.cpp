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

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray ListFile(const QByteArray &id)
{
    return "<?xml version='1.0'?>\n<IPAWordListDef" + (id.isNull() ? QByteArray() : " ID=\"" + id + "\"") +
           "><GeneralInfo/><Categories/></IPAWordListDef>\n";
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { gaWordLists.reset(); }
    void TearDown() override { gaWordLists.reset(); }

    // The rows of [WordListPaths] as the settings file holds them, one a line.
    std::string SectionLines() const
    {
        QStringList out;
        const auto t = ReadIniSection(gsIniFile, "WordListPaths");
        if (t)
            for (const IniRow &r : *t)
                out << r.key + "=" + r.value;
        return out.join('\n').toStdString();
    }
    static std::string Lines(const QStringList &l) { return l.join('\n').toStdString(); }

    void InstallConverter(const QByteArray &script)
    {
        tmp.write("QuilletWLtoXML", script);
        QFile::setPermissions(tmp.path("QuilletWLtoXML"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    TempProgramFolder tmp;
};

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
        EXPECT_EQ(ChangeExtensionToXml(c.in), c.out) << c.in;
}

TEST_F(CatalogueTest, NoSectionLeavesTheCatalogueAbsentAndTheFileAlone)
{
    const QByteArray ini = "[Paths]\nSounds=\n\n[WordListPaths]\n; only a comment\n";
    tmp.write("Quillet.ini", ini);
    LoadWordListCatalogue();
    EXPECT_FALSE(gaWordLists);
    EXPECT_EQ(WordListCount(), -1);
    EXPECT_EQ(ReadAll(gsIniFile), ini);
}

TEST_F(CatalogueTest, StartupTakesTitlesFromTheFiles)
{
    // Lists outside the program folder keep their full paths.
    QTemporaryDir outside;
    const QString lists = outside.path() + "/";
    for (const auto &[name, id] : {std::pair{"greek.xml", QByteArray("Greek Vowels")},
                                   std::pair{"untitled.xml", QByteArray()}, std::pair{"empty-id.xml", QByteArray("")}}) {
        QFile f(lists + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ListFile(id));
    }
    tmp.write("WordLists/Shipped.xml", ListFile("Shipped One"));
    tmp.write("Quillet.ini", ("[Paths]\nSounds=\n\n[WordListPaths]\nGreek=" + lists + "greek.xml\n"
                              "Gone=" + lists + "missing.xml\n"
                              "Same=" + lists + "untitled.xml\n"
                              "Same=" + lists + "empty-id.xml\n"
                              "Rel=wordlists/shipped.xml\n"
                              "\n[Settings]\nRepeatCount=1\n")
                                 .toUtf8());
    LoadWordListCatalogue();
    ASSERT_TRUE(gaWordLists);
    ASSERT_EQ(WordListCount(), 4);
    EXPECT_EQ((*gaWordLists)[0].title, "Greek Vowels");
    EXPECT_EQ((*gaWordLists)[1].title, "Gone") << "a missing file keeps its row";
    EXPECT_EQ((*gaWordLists)[2].title, "Same") << "a file without identifier keeps the title";
    EXPECT_EQ((*gaWordLists)[3].title, "Same");
    EXPECT_EQ((*gaWordLists)[4].title, "Shipped One") << "relative paths are found in the program folder";
    EXPECT_EQ((*gaWordLists)[4].path, "wordlists/shipped.xml") << "the catalogue keeps the text it read";
    EXPECT_EQ((*gaWordLists)[4].FullPath(), tmp.path("wordlists/shipped.xml")) << "and resolves it for use";

    EXPECT_EQ(SectionLines(), Lines({"Greek Vowels=" + lists + "greek.xml", "Gone=" + lists + "missing.xml",
                                           "Same=" + lists + "untitled.xml", "Same=" + lists + "empty-id.xml",
                                           "Shipped One=wordlists/shipped.xml"}))
        << "equal titles stay two lines; every path is written as it was read";
    EXPECT_EQ(ReadIni("Settings", "RepeatCount"), "1") << "other sections are untouched";

    // A second start-up changes nothing more.
    const QByteArray once = ReadAll(gsIniFile);
    gaWordLists.reset();
    LoadWordListCatalogue();
    EXPECT_EQ(ReadAll(gsIniFile), once);
}

TEST_F(CatalogueTest, OldFormatListGoesToTheConverter)
{
    // The stand-in converter writes one argument per line.
    InstallConverter("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    tmp.write("lists/old list.wl", "old binary format \x01\x02");
    tmp.write("lists/new.xml", ListFile("New"));
    const QString old = tmp.path("lists/old list.wl");
    tmp.write("Quillet.ini", ("[WordListPaths]\nMy \"Old\" List=" + old + "\nN=" + tmp.path("lists/new.xml") + "\n").toUtf8());

    EXPECT_EQ(ConverterArguments("T", "/p/x.wl"), QStringList({"/n", "/t", "\"T\"/p/x.wl"}));
    LoadWordListCatalogue();
    EXPECT_EQ(QString::fromUtf8(ReadAll(tmp.path("args.txt"))),
              "/n\n/t\n\"My \"Old\" List\"" + old + "\n")
        << "title in quotation marks, then the path at once, as one argument";
    ASSERT_EQ(WordListCount(), 1);
    EXPECT_EQ((*gaWordLists)[0].path, tmp.path("lists/old list.xml"));
    EXPECT_EQ((*gaWordLists)[1].title, "New");
    EXPECT_EQ(SectionLines(), Lines({"My \"Old\" List=" + tmp.path("lists/old list.xml"), "New=" + tmp.path("lists/new.xml")}))
        << "only the converted path changes, and only its extension";
}

TEST_F(CatalogueTest, MissingConverterStopsAndLeavesTheSettingsAlone)
{
    tmp.write("lists/old.wl", "not xml");
    tmp.write("lists/a.xml", ListFile("A title"));
    const QByteArray ini = ("[WordListPaths]\nA=" + tmp.path("lists/a.xml") + "\nOld=" + tmp.path("lists/old.wl") +
                            "\n")
                               .toUtf8();
    tmp.write("Quillet.ini", ini);
    LoadWordListCatalogue();
    EXPECT_EQ(ReadAll(gsIniFile), ini);
    ASSERT_EQ(WordListCount(), 1);
    EXPECT_EQ((*gaWordLists)[0].title, "A title") << "rows before the failure were read";
    EXPECT_EQ((*gaWordLists)[1].path, tmp.path("lists/old.wl"));
    EXPECT_FALSE(SyncWordListCatalogue());
}

TEST_F(CatalogueTest, StatusTextDuringStartup)
{
    QString status;
    SetStatusSink([&](const QString &sText) { status = sText; });
    tmp.write("lists/old.wl", "not xml");
    tmp.write("Quillet.ini", ("[WordListPaths]\nOld=" + tmp.path("lists/old.wl") + "\n").toUtf8());

    // Without the converter the converting message stays.
    status = "before";
    LoadWordListCatalogue();
    EXPECT_EQ(status, "Converting word lists to XML format.");

    // With it, start-up ends with an empty status text.
    InstallConverter("#!/bin/sh\nexit 0\n");
    gaWordLists.reset();
    status = "before";
    LoadWordListCatalogue();
    EXPECT_EQ(status, "");
    EXPECT_EQ(SectionLines(), ("Old=" + tmp.path("lists/old.xml")).toStdString());
    SetStatusSink({});
}

TEST_F(CatalogueTest, SaveWithRowsReplacesTheCatalogue)
{
    tmp.write("Quillet.ini", "[WordListPaths]\nA=/x/a.xml\n\n[Settings]\nRepeatCount=2\n");
    const WordListTable rows = {{"One", "/x/one.xml"},
                                {"Two = 2\nlines", tmp.path("WordLists/two.xml")},
                                {";odd", "/x/odd.xml"},
                                {"", "/x/untitled.xml"}};
    SaveWordListCatalogue(rows);
    ASSERT_TRUE(gaWordLists);
    EXPECT_EQ(gaWordLists->size(), 4);
    EXPECT_EQ((*gaWordLists)[1].title, rows[1].title) << "memory keeps the title as given";
    EXPECT_EQ(SectionLines(), Lines({"One=/x/one.xml", "Two - 2 lines=" + tmp.path("WordLists/two.xml"), "-;odd=/x/odd.xml",
                                           "=/x/untitled.xml"}))
        << "every row stays one readable line";
    EXPECT_EQ(ReadIni("Settings", "RepeatCount"), "2");

    SaveWordListCatalogue(WordListTable());
    EXPECT_FALSE(gaWordLists) << "an empty catalogue is absent";
    EXPECT_FALSE(ReadIniSection(gsIniFile, "WordListPaths"));
    EXPECT_EQ(ReadIni("Settings", "RepeatCount"), "2");
}

// Installed, shipped lists are found in share/quillet whatever the current
// folder, and the user's settings keep them relative to it; the user's own
// lists elsewhere keep their full paths.
TEST(InstalledCatalogue, ShippedListsResolveInTheDataFolder)
{
    gaWordLists.reset();
    InstalledTree t;
    InstalledTree::Write(t.share("WordLists/a.xml"), ListFile("Shipped list"));
    const QString own = t.home(".local/share/Quillet/mine.xml");
    InstalledTree::Write(own, ListFile("Mine"));
    InstalledTree::Write(t.share("Quillet.ini"), ("[WordListPaths]\nA=WordLists/a.xml\nB=" + own + "\n").toUtf8());
    ASSERT_TRUE(InitApplicationState(t.home("tmp")));
    ASSERT_EQ(gsIniFile, t.userSettings());

    LoadWordListCatalogue();
    ASSERT_EQ(WordListCount(), 1);
    EXPECT_EQ((*gaWordLists)[0].FullPath(), t.share("WordLists/a.xml"));
    EXPECT_EQ((*gaWordLists)[0].title, "Shipped list");
    EXPECT_EQ((*gaWordLists)[1].FullPath(), own);
    const auto rows = ReadIniSection(gsIniFile, "WordListPaths");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ((*rows)[0].value, "WordLists/a.xml");
    EXPECT_EQ((*rows)[1].value, own);
    gaWordLists.reset();
}

TEST(InstalledCatalogue, ConverterBesideTheProgramOrInTheUsersDataFolder)
{
    InstalledTree t;
    InstalledTree::Write(t.share("Quillet.ini"), "");
    ASSERT_TRUE(InitApplicationState(t.home("tmp")));
    const QString own = t.home(".local/share/Quillet/QuilletWLtoXML");
    EXPECT_EQ(ConverterProgram(), t.bin("QuilletWLtoXML")) << "none anywhere: the program folder's, which fails to start";
    InstalledTree::Write(own, "#!/bin/sh\n");
    EXPECT_EQ(ConverterProgram(), own);
    InstalledTree::Write(t.bin("QuilletWLtoXML"), "#!/bin/sh\n");
    EXPECT_EQ(ConverterProgram(), t.bin("QuilletWLtoXML"));
}

// The catalogue's contract with the user's file: a path's text is
// never rewritten, so a missing list's line reads exactly as before.
TEST_F(CatalogueTest, PathsAreWrittenBackAsTheyWereRead)
{
    tmp.write("WordLists/here.xml", ListFile("Here"));
    const QByteArray ini = ("[WordListPaths]\nGone=" + tmp.path("WordLists/gone.xml") + "\nHere=" +
                            tmp.path("WordLists/../WordLists/here.xml") + "\nRel=./WordLists/here.xml\n\n[Settings]\nk=v\n")
                               .toUtf8();
    tmp.write("Quillet.ini", ini);
    LoadWordListCatalogue();
    ASSERT_EQ(WordListCount(), 2);
    EXPECT_EQ((*gaWordLists)[1].title, "Here");
    EXPECT_EQ((*gaWordLists)[2].FullPath(), tmp.path("WordLists/here.xml"));
    QByteArray expected = ini;
    expected.replace("\nRel=", "\nHere="); // the title alone follows the file
    EXPECT_EQ(ReadAll(gsIniFile), expected);
}

TEST_F(CatalogueTest, AnUnchangedCatalogueIsNotWrittenAtStartup)
{
    tmp.write("WordLists/a.xml", ListFile("A"));
    tmp.write("Quillet.ini", "[WordListPaths]\nA=WordLists/a.xml\nMissing=/nowhere/m.xml\n");
    struct stat before {};
    ::stat(QFile::encodeName(gsIniFile).constData(), &before);
    LoadWordListCatalogue();
    struct stat after {};
    ::stat(QFile::encodeName(gsIniFile).constData(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the file was replaced although nothing changed";
}

// Starting with a full disk: nothing to change costs nothing, and a change
// that cannot be written leaves the file whole and says so.
TEST_F(CatalogueTest, StartupOnAFullDiskKeepsTheSettings)
{
    SmallFileSystem fs;
    if (!fs.Mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    SetProgramFolder(fs.path());
    gsIniFile = fs.path("Quillet.ini");
    QByteArray settings = "[Settings]\nRepeatCount=1\n" + QByteArray(3000, ';') + "\n[WordListPaths]\n";
    PutFile(fs.path("a.xml"), ListFile("Title A"));
    QString status;
    SetStatusSink([&](const QString &s) { status = s; });
    for (const char *title : {"Title A", "Old title"}) {
        SCOPED_TRACE(title);
        gaWordLists.reset();
        QFile::remove(fs.path(".filler"));
        const QByteArray text = settings + title + "=a.xml\n";
        PutFile(gsIniFile, text);
        ASSERT_TRUE(fs.LeaveFree(0));
        status = "before";
        LoadWordListCatalogue();
        EXPECT_EQ(FileBytes(gsIniFile), text);
        EXPECT_EQ(fs.Names(), QStringList({"Quillet.ini", "a.xml"}));
        if (QByteArray(title) == "Title A")
            EXPECT_EQ(status, "");
        else
            EXPECT_TRUE(status.contains(gsIniFile)) << status.toStdString();
    }
    SetStatusSink({});
}

TEST_F(CatalogueTest, AListWithEntitiesIsNeitherConvertedNorRetitled)
{
    InstallConverter("#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
    tmp.write("lists/ent.xml", "<?xml version='1.0'?><!DOCTYPE IPAWordListDef [<!ENTITY x \"XX\">]>"
                               "<IPAWordListDef ID=\"&x;\"><GeneralInfo/><Categories/></IPAWordListDef>\n");
    tmp.write("Quillet.ini", "[WordListPaths]\nMine=lists/ent.xml\n");
    LoadWordListCatalogue();
    EXPECT_FALSE(QFile::exists(tmp.path("ran"))) << "the converter would replace the list";
    ASSERT_EQ(WordListCount(), 0);
    EXPECT_EQ((*gaWordLists)[0].title, "Mine");
    EXPECT_EQ(SectionLines(), "Mine=lists/ent.xml");
}

TEST(ShippedWordLists, AreRegisteredValidAndHaveTheirSounds)
{
    // The default settings file registers the lists of the program folder.
    const QString folder = QStringLiteral(QUILLET_PROGRAM_DIR "/");
    const auto section = ReadIniSection(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"), "WordListPaths");
    ASSERT_TRUE(section);
    ASSERT_GE(section->size(), 2);
    SetProgramFolder(folder);
    for (const IniRow &row : *section) {
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_FALSE(QDir::isAbsolutePath(row.value)) << "shipped lists move with the program folder";
        const QString path = WordListFullPath(row.value);
        WordListDocument doc;
        ASSERT_TRUE(doc.Load(path));
        EXPECT_TRUE(doc.IsFileValidWL());
        EXPECT_EQ(doc.ID(), row.key);
        EXPECT_FALSE(doc.PhoneticFontName().isEmpty());
        const QStringList cats = doc.CategoryNames();
        EXPECT_GE(cats.size(), 3);
        // Sound folders are relative to the list file.
        const QString soundFolder = QDir(QFileInfo(path).absolutePath()).filePath(doc.SoundPath());
        int words = 0;
        for (const QString &c : cats) {
            const auto table = doc.WordsInCategory(c);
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
    SetProgramFolder(QString());
}

} // namespace
