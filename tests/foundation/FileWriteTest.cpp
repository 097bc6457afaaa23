// Whole-file writes on a device or a disk that gives out part way: the write
// is reported as failed, and the settings file keeps its old bytes.
#include "foundation/SafeFileWrite.h"
#include "foundation/SettingsFile.h"
#include "foundation/StatusText.h"
#include "support/FullDisk.h"
#include "support/TempProgramFolder.h"

#include <QIODevice>
#include <gtest/gtest.h>

namespace {

// Takes at most chunk bytes a call and capacity in all, then answers every
// write with after (-1: an error, 0: nothing taken).
class FaultyDevice : public QIODevice {
public:
    // The device opens itself unbuffered for writing, so each write reaches writeData and calls
    // counts every attempt.
    FaultyDevice(qint64 capacity, qint64 chunk, qint64 after) : m_capacity(capacity), m_chunk(chunk), m_after(after)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray taken;
    int calls = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        ++calls;
        // Takes the smallest of the request, the chunk and the room left; capacity 4096 with chunk
        // 1000 gives 1000 four times, then 96, then 0.
        const qint64 n = std::min({len, m_chunk, m_capacity - taken.size()});
        if (n <= 0) {
            if (m_after < 0)
                setErrorString(QStringLiteral("No space left on device"));
            // Once full, every call returns after without taking bytes, and the error string is
            // set only for the error case.
            return m_after;
        }
        taken.append(data, n);
        return n;
    }

private:
    qint64 m_capacity, m_chunk, m_after;
};

// About 9.4 KB in seven sections, like a settings file in use.
QByteArray settingsText()
{
    QByteArray t;
    for (const char *section : {"Paths", "Settings", "WordList", "WordListPaths", "Consonants", "Vowels", "Diacritics"}) {
        t += QByteArray("[") + section + "]\n";
        for (int k = 0; k < 26; ++k)
            t += "Key" + QByteArray::number(k) + "=" + QByteArray(44, char('a' + k)) + "\n";
        t += "\n";
    }
    return t;
}

// Pairs a trace name with a call that rewrites the settings file and reports a reason through why.
struct Writer {
    const char *name;
    std::function<bool(const QString &file, QString *why)> write;
};

// The four writers cover replacing a key, adding a key, rewriting a section and writing several
// entries at once, so each path meets the same fault.
const Writer kWriters[] = {
    {"WriteIni", [](const QString &f, QString *why) { return writeIni("Settings", "Key3", "changed", f, why); }},
    {"WriteIni new key", [](const QString &f, QString *why) { return writeIni("Settings", "New", "v", f, why); }},
    {"WriteIniSection",
     [](const QString &f, QString *why) { return writeIniSection(f, "WordListPaths", {{"A", "/a.xml"}}, why); }},
    {"WriteIniEntries",
     [](const QString &f, QString *why) {
         return writeIniEntries(f, {{"Settings", "Key1", "x"}, {"WordList", "SplitterLeft", "2000"}}, why);
     }},
};

} // namespace

TEST(WriteAllBytes, ReportsEveryWayADeviceGivesOut)
{
    const QByteArray data(10000, 'd');
    const struct {
        const char *name;
        qint64 capacity, chunk, after;
        bool ok;
    } cases[] = {
        {"takes all in small pieces", 1 << 20, 7, -1, true},
        {"error after 4096 bytes", 4096, 1 << 20, -1, false},
        {"error at once", 0, 1 << 20, -1, false},
        {"takes nothing more after 4096", 4096, 1000, 0, false},
    };
    // With 10000 bytes in chunks of 7, a successful write takes 1429 calls; the 2000 bound also
    // catches a loop on the 0 answer, which the stalled case gives after its 96-byte write.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FaultyDevice dev(c.capacity, c.chunk, c.after);
        QString why;
        EXPECT_EQ(writeAllBytes(dev, data, &why), c.ok);
        // Success and an empty reason go together; a failure must say why.
        EXPECT_EQ(why.isEmpty(), c.ok) << why.toStdString();
        if (c.ok)
            EXPECT_EQ(dev.taken, data);
        EXPECT_LT(dev.calls, 2000) << "a device that stalls is not asked forever";
    }
}

TEST(ReplaceFileContents, WritesTheWholeFileOrNothing)
{
    TempProgramFolder dir;
    const QString file = dir.path("data.bin");
    const QByteArray old(9000, 'o');
    putFile(file, old);
    const QByteArray fresh(20000, 'n');
    QString why;
    {
        // The limit holds only inside this block, so the later write runs without it.
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(replaceFileContents(file, fresh, &why));
    }
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(fileBytes(file), old);
    // Only the original file remains, so a failed replacement leaves no temporary copy beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";

    EXPECT_TRUE(replaceFileContents(file, fresh, &why));
    EXPECT_EQ(fileBytes(file), fresh);
    EXPECT_FALSE(replaceFileContents(dir.path("tmp"), fresh, &why)) << "a folder is not replaced";
}

// Writes larger than the room left: each writer reports the failure with a
// reason and the settings file keeps every byte.
TEST(SettingsOnAFullDisk, FailedWritesKeepTheOldFile)
{
    SmallFileSystem fs;
    if (!fs.mounted())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const QString ini = fs.path("Quillet.ini");
    // The text is over 9000 bytes, more than twice the 4096 bytes of room, so every writer must
    // fail.
    const QByteArray text = settingsText();
    ASSERT_GT(text.size(), 9000);
    for (const qint64 room : {qint64(4096), qint64(0)}) {
        for (const Writer &w : kWriters) {
            SCOPED_TRACE(std::string(w.name) + ", free bytes " + std::to_string(room));
            // The filler from the previous round is removed first, so the full settings text can
            // be put back before the room is narrowed again.
            QFile::remove(fs.path(".filler"));
            putFile(ini, text);
            ASSERT_TRUE(fs.leaveFree(room));
            QString why;
            EXPECT_FALSE(w.write(ini, &why));
            EXPECT_FALSE(why.isEmpty());
            EXPECT_EQ(fileBytes(ini), text);
            EXPECT_EQ(fs.names(), QStringList{"Quillet.ini"});
        }
    }
    // With room again the same writes succeed.
    QFile::remove(fs.path(".filler"));
    // Without the filler, the same four writers succeed, with null passed for the reason.
    for (const Writer &w : kWriters)
        EXPECT_TRUE(w.write(ini, nullptr)) << w.name;
}

TEST(SettingsOnAFullDisk, FileSizeLimitGivesTheSameFailures)
{
    TempProgramFolder dir;
    const QString ini = dir.path("Quillet.ini");
    const QByteArray text = settingsText();
    // These are the same cases as on the full disk, with a file size limit instead, so no small
    // file system is needed.
    for (const rlim_t limit : {rlim_t(4096), rlim_t(0)}) {
        for (const Writer &w : kWriters) {
            SCOPED_TRACE(std::string(w.name) + ", limit " + std::to_string(limit));
            putFile(ini, text);
            QString why;
            bool ok = true;
            {
                FileSizeLimit lim(limit);
                ASSERT_TRUE(lim.active());
                ok = w.write(ini, &why);
            }
            EXPECT_FALSE(ok);
            EXPECT_FALSE(why.isEmpty());
            EXPECT_EQ(fileBytes(ini), text);
        }
    }
}

TEST(WriteSettings, AFailureIsOneStatusLineNamingTheFile)
{
    TempProgramFolder dir;
    putFile(appContext().settingsFile, settingsText());
    QStringList shown;
    // The sink collects every status line shown while settings are written.
    setStatusSink([&](const QString &s) { shown << s; });
    {
        FileSizeLimit lim(4096);
        EXPECT_FALSE(writeSettings({{"Settings", "ColWidths0", "1"}, {"Settings", "ColWidths1", "2"},
                                    {"WordList", "SplitterLeft", "3000"}}));
    }
    // The sink is cleared before any ASSERT can return early, since the lambda refers to the local
    // list.
    setStatusSink({});
    // Three entries failing in one call give a single status line, and it names the settings file.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(appContext().settingsFile)) << shown[0].toStdString();
    EXPECT_EQ(fileBytes(appContext().settingsFile), settingsText());
}
