// Where the settings and the data are: a portable program folder keeps
// everything beside the program; an installed program reads its shipped data
// from share/quillet and keeps the user's settings in the user's own folder.
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "foundation/ApplicationStartup.h"
#include "support/InstalledTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kDefaultIni = "[Paths]\nSounds=\n\n[Settings]\nNewUserAdvice=1\n\n"
                               "[WordListPaths]\nShipped=WordLists/a.xml\n\n[Consonants]\nCon00=112;p;as in pie\n";

// The shipped data of an installed program.
void ship(const InstalledTree &t)
{
    InstalledTree::write(t.share(QStringLiteral("Quillet.ini")), kDefaultIni);
    InstalledTree::write(t.share(QStringLiteral("Sounds/Con00a.wav")), "RIFF");
    InstalledTree::write(t.share(QStringLiteral("help/index.html")), "<html/>");
}

bool init(const InstalledTree &t)
{
    QString error;
    const bool ok = initApplicationState(t.home(QStringLiteral("tmp")), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return ok;
}

// Root may write any file whatever its mode, so a read-only file is tried
// as an ordinary user: the start-up runs in a child process that gives up
// root, and sends back what it found.
QString initAsOrdinaryUser(const InstalledTree &t)
{
    if (::geteuid() != 0) {
        init(t);
        return appContext().settingsFile + QLatin1Char('|') + (appContext().writeAccess ? QLatin1Char('1') : QLatin1Char('0'));
    }
    for (QDirIterator it(t.root() + QStringLiteral("/.."), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        QFile::setPermissions(it.next(), QFile::Permissions(0x7755));
    QFile::setPermissions(t.root() + QStringLiteral("/.."), QFile::Permissions(0x7755));
    ::chmod(QFile::encodeName(t.home()).constData(), 0777);
    ::chmod(QFile::encodeName(t.home(QStringLiteral("tmp"))).constData(), 0777);
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(20); // never hang the suite
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        QString error;
        initApplicationState(t.home(QStringLiteral("tmp")), &error);
        const QByteArray out = (appContext().settingsFile + QLatin1Char('|') + (appContext().writeAccess ? QLatin1Char('1') : QLatin1Char('0'))).toUtf8();
        const bool sent = ::write(fds[1], out.constData(), size_t(out.size())) == out.size();
        ::_exit(sent ? 0 : 3);
    }
    ::close(fds[1]);
    QByteArray got;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, int(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("child failed: %1").arg(status);
    return QString::fromUtf8(got);
}

} // namespace

TEST(SettingsLocation, InstalledFirstStartMakesTheUsersOwnSettingsFromTheDefault)
{
    InstalledTree t;
    ship(t);
    const QStringList before = t.snapshot();
    ASSERT_TRUE(init(t));

    EXPECT_TRUE(installedMode());
    EXPECT_EQ(appContext().settingsFile, t.userSettings());
    EXPECT_EQ(InstalledTree::read(appContext().settingsFile), kDefaultIni);
    EXPECT_EQ(dataFolder(), t.share());
    EXPECT_EQ(userDataFolder(), t.home(QStringLiteral(".local/share/Quillet/")));
    EXPECT_EQ(userSettingsFolder(), t.home(QStringLiteral(".config/Quillet/")));
    EXPECT_EQ(appContext().soundFolder, t.share(QStringLiteral("Sounds/")));
    EXPECT_EQ(readIni(QStringLiteral("Consonants"), QStringLiteral("Con00")), QStringLiteral("112;p;as in pie"));
    // Preferences and edit mode work: the user's settings folder is writable.
    EXPECT_TRUE(appContext().writeAccess);
    EXPECT_FALSE(QFile::exists(t.home(QStringLiteral(".config/Quillet/AccessTest.ini"))));
    EXPECT_EQ(t.snapshot(), before) << "nothing is written under the installed prefix";

    // Settings the user changed survive the next start; the default is not copied again.
    writeIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));
    const QByteArray changed = InstalledTree::read(appContext().settingsFile);
    ASSERT_NE(changed, kDefaultIni);
    ASSERT_TRUE(init(t));
    EXPECT_EQ(InstalledTree::read(appContext().settingsFile), changed);
    EXPECT_EQ(t.snapshot(), before);
}

TEST(SettingsLocation, WritableSettingsBesideTheProgramKeepEverythingThere)
{
    InstalledTree t;
    ship(t);
    InstalledTree::write(t.bin(QStringLiteral("Quillet.ini")), "[Paths]\nSounds=\n");
    InstalledTree::write(t.bin(QStringLiteral("Sounds/Con00a.wav")), "RIFF");
    ASSERT_TRUE(init(t));

    EXPECT_FALSE(installedMode());
    EXPECT_EQ(appContext().settingsFile, t.bin(QStringLiteral("Quillet.ini")));
    EXPECT_EQ(dataFolder(), t.bin());
    EXPECT_EQ(userDataFolder(), t.bin());
    EXPECT_EQ(appContext().soundFolder, t.bin(QStringLiteral("Sounds/")));
    EXPECT_TRUE(appContext().writeAccess);
    EXPECT_FALSE(QFileInfo::exists(t.home(QStringLiteral(".config/Quillet")))) << "the user's folders stay untouched";
    EXPECT_FALSE(QFileInfo::exists(t.home(QStringLiteral(".local/share/Quillet"))));
}

TEST(SettingsLocation, SettingsBesideTheProgramThatCannotBeWrittenMeanInstalled)
{
    {   // A read-only copy of a program folder with no share/quillet: its
        // own files are the data, the settings become the user's.
        InstalledTree t;
        InstalledTree::write(t.bin(QStringLiteral("Quillet.ini")), kDefaultIni);
        QFile::setPermissions(t.bin(QStringLiteral("Quillet.ini")), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        EXPECT_EQ(initAsOrdinaryUser(t).toStdString(), (t.userSettings() + QStringLiteral("|1")).toStdString());
        EXPECT_EQ(InstalledTree::read(t.userSettings()), kDefaultIni);
        EXPECT_EQ(InstalledTree::read(t.bin(QStringLiteral("Quillet.ini"))), kDefaultIni);
    }
    {   // Something that is not a file by that name.
        InstalledTree t;
        ship(t);
        QDir().mkpath(t.bin(QStringLiteral("Quillet.ini")));
        ASSERT_TRUE(init(t));
        EXPECT_TRUE(installedMode());
        EXPECT_EQ(appContext().settingsFile, t.userSettings());
        EXPECT_EQ(dataFolder(), t.share());
    }
}

TEST(SettingsLocation, UserFolderThatCannotBeWrittenReadsTheShippedDefault)
{
    InstalledTree t;
    ship(t);
    // A file where the configuration folder should be: no folder can be made, even by root.
    InstalledTree::write(t.home(QStringLiteral("blocked")), "x");
    qputenv("XDG_CONFIG_HOME", t.home(QStringLiteral("blocked/config")).toLocal8Bit());
    const QStringList before = t.snapshot();
    ASSERT_TRUE(init(t));

    // The charts still open from the default; nothing offers to change it.
    EXPECT_EQ(appContext().settingsFile, t.share(QStringLiteral("Quillet.ini")));
    EXPECT_EQ(readIni(QStringLiteral("Consonants"), QStringLiteral("Con00")), QStringLiteral("112;p;as in pie"));
    EXPECT_FALSE(appContext().writeAccess);
    EXPECT_EQ(appContext().soundFolder, t.share(QStringLiteral("Sounds/")));
    EXPECT_EQ(t.snapshot(), before);
}

TEST(SettingsLocation, RelativeSoundFolderIsInsideTheDataFolder)
{
    const struct {
        bool installed;
    } cases[] = {{true}, {false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.installed ? "installed" : "portable");
        InstalledTree t;
        const QString data = c.installed ? t.share() : t.bin();
        InstalledTree::write(data + QStringLiteral("Quillet.ini"), "[Paths]\nSounds=Voices/\n");
        InstalledTree::write(data + QStringLiteral("Voices/Con00a.wav"), "RIFF");
        InstalledTree::write(data + QStringLiteral("Sounds/Con00a.wav"), "RIFF");
        // Whatever the current folder is.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(QDir::rootPath());
        ASSERT_TRUE(init(t));
        QDir::setCurrent(cwd);
        EXPECT_EQ(installedMode(), c.installed);
        EXPECT_EQ(appContext().soundFolder, data + QStringLiteral("Voices/"));
    }
}

TEST(SettingsLocation, EditModeBackupGoesWithTheUsersData)
{
    InstalledTree t;
    ship(t);
    ASSERT_TRUE(init(t));
    EXPECT_EQ(editModeBackupFile(), t.home(QStringLiteral(".local/share/Quillet/Quillet.ini~wlXMLBackup.tmp")));

    InstalledTree::write(t.bin(QStringLiteral("Quillet.ini")), "");
    ASSERT_TRUE(init(t));
    EXPECT_EQ(editModeBackupFile(), t.bin(QStringLiteral("Quillet.ini~wlXMLBackup.tmp")));
}
