// The private temporary folder of start-up: made for this user alone.
#include "foundation/ApplicationContext.h"
#include "foundation/ApplicationStartup.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a symbolic link reports its own mode and not its target's; a path that cannot be
// read gives 0, which never equals 0700.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// True only when lstat succeeds and the entry itself, not a link target, belongs to the effective
// user.
bool ownedByUs(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && st.st_uid == ::geteuid();
}

} // namespace

// Whatever another local user put in the shared folder first, the recording
// and the list file end up in a folder only we can enter.
TEST(PrivateTempFolder, IsOursAndClosedToOthersWhateverWasThereFirst)
{
    // This is the name the folder gets when nothing is in the way, e.g. quillet-1000 for effective
    // user 1000.
    const QString own = QStringLiteral("quillet-%1").arg(::geteuid());
    const struct {
        const char *name;
        std::function<bool(const QString &base)> plant; // false: the case cannot run here
        bool usesOwnName;
    } cases[] = {
        {"nothing there", [](const QString &) { return true; }, true},
        {"our folder from an earlier run, opened up",
         [&](const QString &b) { return QDir(b).mkdir(own) && ::chmod(QFile::encodeName(b + "/" + own).constData(), 0777) == 0; },
         true},
        {"a link to somebody's folder",
         [&](const QString &b) { return QDir(b).mkdir("theirs") && QFile::link(b + "/theirs", b + "/" + own); }, false},
        {"a file of that name",
         [&](const QString &b) {
             QFile f(b + "/" + own);
             return f.open(QIODevice::WriteOnly);
         },
         false},
        {"another user's folder",
         [&](const QString &b) {
             const QByteArray p = QFile::encodeName(b + "/" + own);
             return ::geteuid() == 0 && ::mkdir(p.constData(), 0777) == 0 && ::chown(p.constData(), 65534, 65534) == 0;
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        // A case that cannot be set up is skipped for an ordinary user but is a failure for root,
        // since root can plant every case.
        if (!c.plant(base.path())) {
            if (::geteuid() != 0)
                continue; // needs root to stand in for another user
            FAIL() << "could not set the case up";
        }
        const QString got = privateTempFolder(base.path());
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(QFileInfo(got).absolutePath(), QFileInfo(base.path()).absoluteFilePath()) << got.toStdString();
        // The own name is used when nothing is there or our old folder was left open; a link, a
        // file or another user's folder makes it choose another name in the same base.
        EXPECT_EQ(QFileInfo(got).fileName() == own, c.usesOwnName) << got.toStdString();
        EXPECT_FALSE(QFileInfo(got).isSymLink());
        EXPECT_TRUE(QFileInfo(got).isDir());
        EXPECT_TRUE(ownedByUs(got));
        // Even the reused folder from an earlier run, left at 0777, ends at 0700.
        EXPECT_EQ(modeOf(got), mode_t(0700));
        if (c.usesOwnName)
            EXPECT_EQ(privateTempFolder(base.path()), got) << "the next run finds the same folder";
        // Only the link case makes a folder named theirs, and that folder must stay empty.
        if (QFileInfo(base.path() + "/theirs").isDir())
            EXPECT_TRUE(QDir(base.path() + "/theirs").isEmpty()) << "nothing lands in the linked folder";
    }
}

TEST(PrivateTempFolder, StartupPutsTheTemporaryFilesThere)
{
    TempProgramFolder dir;
    QTemporaryDir shared;
    const bool wasSet = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray saved = qgetenv("TMPDIR");
    // TMPDIR is pointed at a fresh shared folder and put back before the ASSERT, so a failure
    // cannot leave it pointing at a removed folder.
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const bool ok = initApplicationState(QString());
    if (wasSet)
        qputenv("TMPDIR", saved);
    else
        qunsetenv("TMPDIR");
    ASSERT_TRUE(ok);
    const QString expected = shared.path() + QStringLiteral("/quillet-%1/").arg(::geteuid());
    EXPECT_EQ(appContext().tempFolder, expected);
    EXPECT_EQ(appContext().analysisListFile, expected + "quillet.lst");
    // The recording file is a bare name, not a path inside the temporary folder.
    EXPECT_EQ(appContext().recordingFile, "~ipa-wav.tmp");
    EXPECT_EQ(modeOf(expected), mode_t(0700));
}
