/*
 * Checks the INI functions against real files in a temporary folder: readIni looks up one trimmed
 * value, readIniSection returns a section's rows as written, and writeIni, writeIniSection and
 * writeIniEntries rewrite the file. Writes are compared byte for byte, which pins down where a key
 * lands, that untouched lines keep their bytes and line ends, and that an unchanged result leaves
 * the file alone. A refused write changes nothing. Two processes writing one file at once both
 * keep their keys; the disabled test is the child half of that check, started by the test after
 * it.
 */
#include "foundation/SettingsFile.h"
#include "support/TempProgramFolder.h"
#include "support/TestChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Reads raw bytes, so comparisons cover exact line ends and 8-bit text.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(ReadIni, ValuesAreTrimmedCaseInsensitiveAndNeverCut)
{
    TempProgramFolder dir;
    const QString longValue = QString(200, QLatin1Char('p'));
    const QString ini = dir.path(QStringLiteral("t.ini"));
    dir.write(QStringLiteral("t.ini"), "[Paths]\nSounds=  abc  \nk=a=b\nLong=" + longValue.toUtf8() +
                                           "\n[Other]\nSounds=other\n");
    // Surrounding spaces are trimmed from the value.
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("Sounds"), ini), QStringLiteral("abc"));
    EXPECT_EQ(readIni(QStringLiteral("pATHS"), QStringLiteral("sOUNDS"), ini), QStringLiteral("abc"));
    // Only the first = splits key from value, so k=a=b gives a=b.
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("k"), ini), QStringLiteral("a=b"));
    // A 200-character value comes back whole.
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("Long"), ini), longValue);
    EXPECT_EQ(readIni(QStringLiteral("Other"), QStringLiteral("Sounds"), ini), QStringLiteral("other"));
    // A missing key, a missing section and a missing file all give a null QString.
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("None"), ini), QString());
    EXPECT_EQ(readIni(QStringLiteral("None"), QStringLiteral("Sounds"), ini), QString());
    EXPECT_EQ(readIni(QStringLiteral("Paths"), QStringLiteral("Sounds"), dir.path(QStringLiteral("missing.ini"))), QString());
}

TEST(ReadIniSection, RowsInFileOrderSkippingComments)
{
    TempProgramFolder dir;
    const QString ini = dir.path(QStringLiteral("t.ini"));
    dir.write(QStringLiteral("t.ini"), "[WordListPaths]\n;comment\nA=/a.xml\nx\n B = /b.xml \n\n[Empty]\n\n[Next]\nk=v\n");
    // Section names match whatever their case.
    auto t = readIniSection(ini, QStringLiteral("wordlistpaths"));
    ASSERT_TRUE(t.has_value());
    // Three rows come back: the ;comment line is dropped, and the line x stays as an empty row.
    ASSERT_EQ(t->size(), 3);
    EXPECT_EQ((*t)[0].key, QStringLiteral("A"));
    EXPECT_EQ((*t)[0].value, QStringLiteral("/a.xml"));
    EXPECT_EQ((*t)[1].key, QString()); // a line without "=" keeps its row
    EXPECT_EQ((*t)[1].value, QString());
    EXPECT_EQ((*t)[2].key, QStringLiteral(" B ")); // not trimmed
    EXPECT_EQ((*t)[2].value, QStringLiteral(" /b.xml "));
    // An empty section gives no value, the same as an absent section or a missing file.
    EXPECT_FALSE(readIniSection(ini, QStringLiteral("Empty")).has_value());
    EXPECT_FALSE(readIniSection(ini, QStringLiteral("Absent")).has_value());
    EXPECT_FALSE(readIniSection(dir.path(QStringLiteral("missing.ini")), QStringLiteral("Next")).has_value());
}

TEST(ReadIniSection, LongSectionIsReadWhole)
{
    TempProgramFolder dir;
    QByteArray text = "[Big]\n";
    // Lines of 46 to 49 bytes give a section of about 97,000 bytes, which must be read to its last
    // key.
    for (int i = 0; i < 2000; ++i)
        text += "Key" + QByteArray::number(i) + "=" + QByteArray(40, 'v') + "\n";
    dir.write(QStringLiteral("big.ini"), text);
    auto t = readIniSection(dir.path(QStringLiteral("big.ini")), QStringLiteral("Big"));
    ASSERT_TRUE(t.has_value());
    ASSERT_EQ(t->size(), 2000);
    EXPECT_EQ(t->last().key, QStringLiteral("Key1999"));
}

TEST(WriteIni, PlacesKeysAndSectionsAndKeepsTheRest)
{
    TempProgramFolder dir;
    const QString ini = dir.path(QStringLiteral("t.ini"));
    dir.write(QStringLiteral("t.ini"), "; top comment\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    // Matched regardless of case, the key keeps the file's own spelling, so the line y=2 becomes
    // y=20.
    EXPECT_TRUE(writeIni(QStringLiteral("a"), QStringLiteral("Y"), QStringLiteral("20"), ini));  // replace in place
    // A new key goes after the section's last key, before the blank line that ends the section.
    EXPECT_TRUE(writeIni(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("n"), ini)); // end of section
    // A new section is added at the end of the file with no blank line before it.
    EXPECT_TRUE(writeIni(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("v"), ini));   // end of file
    EXPECT_EQ(readAll(ini), QByteArray("; top comment\n[A]\nx=1\ny=20\nnew=n\n\n[B]\nz=3\n[C]\nc=v\n"));

    EXPECT_TRUE(writeIni(QStringLiteral("B"), std::nullopt, std::nullopt, ini)); // whole section
    EXPECT_FALSE(readIniSection(ini, QStringLiteral("B")).has_value());
    EXPECT_EQ(readIni(QStringLiteral("C"), QStringLiteral("c"), ini), QStringLiteral("v"));
    EXPECT_TRUE(writeIni(QStringLiteral("A"), QStringLiteral("x"), std::nullopt, ini)); // one key
    EXPECT_EQ(readIni(QStringLiteral("A"), QStringLiteral("x"), ini), QString());
    // Deleting x leaves y in the same section.
    EXPECT_EQ(readIni(QStringLiteral("A"), QStringLiteral("y"), ini), QStringLiteral("20"));
}

TEST(WriteIni, CreatesFileAndLeavesNoTemporaryFiles)
{
    TempProgramFolder dir;
    const QString ini = dir.path(QStringLiteral("sub/new.ini"));
    QDir().mkpath(dir.path(QStringLiteral("sub")));
    // Writing to a file that does not exist yet creates it with just the section and key.
    EXPECT_TRUE(writeIni(QStringLiteral("Test"), QStringLiteral("WriteAccess"), QStringLiteral("True"), ini));
    EXPECT_EQ(readAll(ini), QByteArray("[Test]\nWriteAccess=True\n"));
    EXPECT_EQ(QDir(dir.path(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // A folder that does not exist cannot be written: reported, nothing created.
    EXPECT_FALSE(writeIni(QStringLiteral("T"), QStringLiteral("k"), QStringLiteral("v"), dir.path(QStringLiteral("nope/x.ini"))));
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("nope"))));
}

TEST(WriteIni, EightBitTextSurvivesARoundTrip)
{
    TempProgramFolder dir;
    const QString ini = dir.path(QStringLiteral("t.ini"));
    // A Windows-1252 title ("Fran\xe7" + "ais", with an en dash 0x96) and CRLF line ends.
    const QByteArray original = "[WordListPaths]\r\nFran\xe7" "ais \x96 1=C:\\lists\\fr.xml\r\n[Settings]\r\nRepeatCount=1\r\n";
    dir.write(QStringLiteral("t.ini"), original);
    auto t = readIniSection(ini, QStringLiteral("WordListPaths"));
    ASSERT_TRUE(t.has_value());
    // Read back, the 8-bit key becomes Unicode text rather than raw bytes.
    EXPECT_EQ((*t)[0].key, QString::fromUtf8("Fran\xc3\xa7" "ais \xe2\x80\x93 1"));
    EXPECT_TRUE(writeIni(QStringLiteral("Settings"), QStringLiteral("RepeatCount"), QStringLiteral("2"), ini));
    // Changing one value rewrites only that line: the 8-bit key and every CRLF come through byte
    // for byte.
    EXPECT_EQ(readAll(ini), QByteArray("[WordListPaths]\r\nFran\xe7" "ais \x96 1=C:\\lists\\fr.xml\r\n[Settings]\r\nRepeatCount=2\r\n"));
    EXPECT_TRUE(writeIni(QStringLiteral("Settings"), QStringLiteral("Title"), QString::fromUtf8("\xc9\x99"), ini));
    // A value given as UTF-8 and written through writeIni reads back the same.
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("Title"), ini), QString::fromUtf8("\xc9\x99"));
}

TEST(WriteIniSection, DuplicateKeysStaySeparateLines)
{
    TempProgramFolder dir;
    const QString ini = dir.path(QStringLiteral("t.ini"));
    dir.write(QStringLiteral("t.ini"), "[WordListPaths]\nOld=/old.xml\n\n[Settings]\nk=v\n");
    IniTable rows{{QStringLiteral("Same"), QStringLiteral("/a.xml")}, {QStringLiteral("Same"), QStringLiteral("/b.xml")}};
    // Both rows with the same key are written, in order, replacing the section's old rows.
    EXPECT_TRUE(writeIniSection(ini, QStringLiteral("WordListPaths"), rows));
    // The blank line before the next section is kept.
    EXPECT_EQ(readAll(ini), QByteArray("[WordListPaths]\nSame=/a.xml\nSame=/b.xml\n\n[Settings]\nk=v\n"));
    auto t = readIniSection(ini, QStringLiteral("WordListPaths"));
    ASSERT_TRUE(t.has_value());
    ASSERT_EQ(t->size(), 2);
    EXPECT_EQ((*t)[1].value, QStringLiteral("/b.xml"));
}

TEST(WriteIniSection, UnchangedSectionLeavesTheFileUntouched)
{
    TempProgramFolder dir;
    const QString ini = dir.path(QStringLiteral("t.ini"));
    dir.write(QStringLiteral("t.ini"), "[WordListPaths]\nA=/a.xml\nB=rel/b.xml\n\n[Settings]\nk=v\n");
    // The modification time and inode are taken before four calls that each ask for what the file
    // already says.
    const auto mtime = QFileInfo(ini).fileTime(QFileDevice::FileModificationTime);
    struct stat st0 {};
    ::stat(QFile::encodeName(ini).constData(), &st0);
    EXPECT_TRUE(writeIniSection(ini, QStringLiteral("WordListPaths"),
                                {{QStringLiteral("A"), QStringLiteral("/a.xml")}, {QStringLiteral("B"), QStringLiteral("rel/b.xml")}}));
    EXPECT_TRUE(writeIni(QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v"), ini));
    EXPECT_TRUE(writeIniEntries(ini, {{QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("v")}}));
    // Removing a section that does not exist also counts as success and writes nothing.
    EXPECT_TRUE(writeIni(QStringLiteral("Absent"), std::nullopt, std::nullopt, ini));
    struct stat st1 {};
    ::stat(QFile::encodeName(ini).constData(), &st1);
    EXPECT_EQ(st0.st_ino, st1.st_ino) << "the same text is not written again";
    EXPECT_EQ(QFileInfo(ini).fileTime(QFileDevice::FileModificationTime), mtime);

    EXPECT_TRUE(writeIniSection(ini, QStringLiteral("WordListPaths"), {{QStringLiteral("A"), QStringLiteral("/c.xml")}}));
    struct stat st2 {};
    ::stat(QFile::encodeName(ini).constData(), &st2);
    // The new inode shows that a changed file is put in place as a new file rather than rewritten
    // in the old one.
    EXPECT_NE(st0.st_ino, st2.st_ino) << "a changed section is written";
}

// A value can never add a line of its own, whichever way it is written.
TEST(WriteIni, LineBreaksInNamesAndValuesAreRefused)
{
    TempProgramFolder dir;
    const QString ini = dir.path(QStringLiteral("t.lst"));
    const QByteArray text = "[AudioFiles]\nFile0=/a.wav\n[Commands]\ncommand0=SelectFile(0)\n";
    const QString injected = QStringLiteral("/x.wav\n[Commands]\ncommand9=Delete(*)");
    const struct {
        const char *name;
        std::function<bool(QString *)> write;
    } cases[] = {
        {"value LF", [&](QString *w) { return writeIni("AudioFiles", "File1", injected, ini, w); }},
        {"value CR", [&](QString *w) { return writeIni("AudioFiles", "File1", "/x.wav\r[Commands]", ini, w); }},
        {"key", [&](QString *w) { return writeIni("AudioFiles", "File1\ncommand9", "v", ini, w); }},
        {"section", [&](QString *w) { return writeIni("AudioFiles]\n[Commands", "k", "v", ini, w); }},
        {"key with =", [&](QString *w) { return writeIni("AudioFiles", "a=b", "v", ini, w); }},
        {"entries", [&](QString *w) {
             // In this batch the first entry is fine but the second carries line breaks, and the
             // whole batch is refused.
             return writeIniEntries(ini, {{"AudioFiles", "File1", "/ok.wav"}, {"AudioFiles", "File2", injected}}, w);
         }},
        {"section rows", [&](QString *w) { return writeIniSection(ini, "AudioFiles", {{"File0", injected}}, w); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same text, so one case's result never carries into the next.
        dir.write(QStringLiteral("t.lst"), text);
        QString why;
        EXPECT_FALSE(c.write(&why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(readAll(ini), text) << "nothing of a refused batch is written";
    }
}

// One copy of the program writing its own settings, one key at a time, the
// moment the parent says so; the file is QUILLET_INI_FILE.
TEST(WriteIniCopies, DISABLED_WriteHundredKeys)
{
    // Runs only as a child with these variables set; the disabled prefix keeps it out of normal
    // runs.
    const QString file = qEnvironmentVariable("QUILLET_INI_FILE");
    const QString section = qEnvironmentVariable("QUILLET_INI_SECTION");
    ASSERT_FALSE(file.isEmpty() || section.isEmpty());
    // Saying ready and then waiting for go lets the parent start both copies' writes together.
    tellParent("ready");
    waitForParent();
    for (int i = 0; i < 100; ++i) {
        QString why;
        // One writeIni call per key gives 100 separate rewrites of the shared file.
        ASSERT_TRUE(writeIni(section, QStringLiteral("Key%1").arg(i), QString::number(i), file, &why))
            << why.toStdString();
    }
}

TEST(WriteIni, TwoCopiesWritingAtOnceKeepEveryChange)
{
    TempProgramFolder dir;
    const QString ini = dir.path(QStringLiteral("Quillet.ini"));
    dir.write(QStringLiteral("Quillet.ini"), "[Settings]\nRepeatCount=1\n");
    std::vector<std::unique_ptr<QProcess>> copies;
    // Each copy writes its own section, and the parent waits for its ready before starting the
    // next copy.
    for (const char *section : {"CopyA", "CopyB"}) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("QUILLET_INI_FILE"), ini);
        env.insert(QStringLiteral("QUILLET_INI_SECTION"), QString::fromLatin1(section));
        copies.push_back(startTestChild(QStringLiteral("WriteIniCopies.DISABLED_WriteHundredKeys"), env));
        ASSERT_TRUE(waitForChildLine(*copies.back(), "ready"));
    }
    ASSERT_TRUE(tellChildren(copies, "go"));
    for (auto &c : copies) {
        // Each copy gets up to 120000 ms, two minutes, to write its 100 keys.
        ASSERT_TRUE(c->waitForFinished(120000));
        EXPECT_EQ(c->exitCode(), 0) << c->readAllStandardOutput().toStdString();
    }
    for (const char *section : {"CopyA", "CopyB"}) {
        const auto rows = readIniSection(ini, QString::fromLatin1(section));
        ASSERT_TRUE(rows) << section;
        QStringList keys;
        for (const IniRow &r : *rows)
            keys << r.key;
        // A full 100 keys in each section means no rewrite by one copy dropped a key the other had
        // just written.
        EXPECT_EQ(keys.size(), 100) << section << ": " << keys.join(QLatin1Char(' ')).toStdString();
    }
    // The line neither copy touched keeps its value.
    EXPECT_EQ(readIni(QStringLiteral("Settings"), QStringLiteral("RepeatCount"), ini), QStringLiteral("1"));
    EXPECT_EQ(QDir(dir.path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList{"Quillet.ini"})
        << "no lock or temporary file left behind";
}
