#include "foundation/ApplicationStartup.h"

#include "foundation/ApplicationContext.h"
#include "foundation/SafeFileWrite.h"
#include "foundation/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QUILLET_DATA_FROM_BIN
#define QUILLET_DATA_FROM_BIN "../share/quillet"
#endif

namespace {

const QString kIniName = QStringLiteral("Quillet.ini");

QString userFolder(QStandardPaths::StandardLocation where)
{
    const QString base = QStandardPaths::writableLocation(where);
    return base.isEmpty() ? QString() : withTrailingSlash(base) + QStringLiteral("Quillet/");
}

// The shipped data of an installed program, found from the executable so a
// package installed under any prefix (or unpacked elsewhere) finds its own.
// A read-only copy of a program folder is its own data folder.
QString installedDataFolder(const QString &programFolder)
{
    const QString shared = withTrailingSlash(QDir::cleanPath(programFolder + QStringLiteral(QUILLET_DATA_FROM_BIN)));
    return fileExists(shared + kIniName) ? shared : programFolder;
}

// The user's own settings file, made from the shipped default at the first
// start and never overwritten. Written whole through a temporary file, so an
// interrupted first start leaves no half-written settings. When the user's
// folder cannot take it, the default itself is read (and nothing is written).
QString userSettingsFile(const QString &folder, const QString &defaultValue)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return defaultValue;
    const QString file = resolvePathCase(folder + kIniName);
    if (QFileInfo::exists(file))
        return file;
    QFile source(defaultValue);
    if (!source.open(QIODevice::ReadOnly))
        return file; // no default shipped: the file appears with the first setting written
    const QByteArray bytes = source.readAll();
    if (!replaceFileContents(file, bytes))
        return defaultValue;
    return file;
}

} // namespace

bool initApplicationState(const QString &tempFolder, QString *error)
{
    if (programFolder().isEmpty()) {
        if (error)
            *error = QStringLiteral("The program folder is unknown.");
        return false;
    }
    const QString program = programFolder();
    // Write access means the settings can be kept: the probe goes where the
    // settings file is the user's.
    QString probeFolder;
    const QFileInfo beside(resolvePathCase(program + kIniName));
    if (beside.isFile() && beside.isWritable()) {
        clearInstalledFolders(); // portable: everything beside the program
        appContext().settingsFile = program + kIniName;
        probeFolder = program;
    } else {
        const QString data = installedDataFolder(program);
        setInstalledFolders(data, userFolder(QStandardPaths::GenericDataLocation),
                            userFolder(QStandardPaths::GenericConfigLocation));
        const QString shipped = resolvePathCase(data + kIniName);
        appContext().settingsFile = userSettingsFile(userSettingsFolder(), shipped);
        if (appContext().settingsFile != shipped)
            probeFolder = userSettingsFolder();
    }
    const QString folder = dataFolder();

    const QString sounds = dataPath(readIni(QStringLiteral("Paths"), QStringLiteral("Sounds")));
    if (fileExists(sounds))
        appContext().soundFolder = sounds;
    else if (fileExists(folder + QStringLiteral("Sounds/*.*")))
        appContext().soundFolder = resolvePathCase(folder + QStringLiteral("Sounds/"));
    else
        appContext().soundFolder = folder;

    // A value outside 16 bits is taken as absent rather than ending start-up.
    const QString speed = readIni(QStringLiteral("Settings"), QStringLiteral("SlowedReplaySpeed"));
    appContext().slowedReplaySpeed = 50;
    if (!speed.isEmpty())
        appContext().slowedReplaySpeed = leadingInt16(speed).value_or(50);

    // The system's temporary folder is shared by every local user: the
    // recording and the list file live in a folder of this user's alone.
    QString temp = tempFolder.isNull() ? privateTempFolder(QDir::tempPath()) : tempFolder;
    if (temp.isEmpty())
        temp = userDataFolder();
    temp = temp.trimmed();
    appContext().analysisListFile = joinPath(temp, QStringLiteral("quillet.lst"));

    appContext().writeAccess = false;
    if (!probeFolder.isEmpty()) {
        const QString probe = joinPath(probeFolder, QStringLiteral("AccessTest.ini"));
        writeIni(QStringLiteral("Test"), QStringLiteral("WriteAccess"), QStringLiteral("True"), probe);
        if (fileExists(probe)) {
            appContext().writeAccess = true;
            QFile::remove(probe);
        }
    }

    // Kept in the user's configuration; nothing reads it back.
    {
        QSettings reg(QStringLiteral("Brenlow"), QStringLiteral("Quillet"));
        if (reg.value(QStringLiteral("Location")).toString().isEmpty())
            reg.setValue(QStringLiteral("Location"), QDir::toNativeSeparators(program));
    }

    appContext().templateWav = QStringLiteral("template.wav");
    appContext().tempFolder = withTrailingSlash(temp);
    appContext().recordingFile = QStringLiteral("~ipa-wav.tmp");
    return true;
}

namespace {

// A folder that only this user can enter: a real folder (no link), owned by
// us, mode 0700.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

} // namespace

QString privateTempFolder(const QString &baseText)
{
    if (baseText.trimmed().isEmpty())
        return QString();
    const QString base = baseText.trimmed();
    const QByteArray own = QFile::encodeName(joinPath(base, QStringLiteral("quillet-%1").arg(::geteuid())));
    if (::mkdir(own.constData(), 0700) != 0 && errno == EEXIST) {
        // Ours from an earlier run: made private again if its mode was widened.
        struct stat st {};
        if (::lstat(own.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
            ::chmod(own.constData(), 0700);
    }
    if (isPrivateFolder(own))
        return QFile::decodeName(own);
    // Somebody else holds that name: a fresh folder of our own for this run.
    QByteArray templ = QFile::encodeName(joinPath(base, QStringLiteral("quillet-%1-XXXXXX").arg(::geteuid())));
    if (::mkdtemp(templ.data()) && isPrivateFolder(templ))
        return QFile::decodeName(templ);
    return QString();
}

void deleteRecordingFile()
{
    if (!appContext().tempFolder.isEmpty())
        QFile::remove(appContext().tempFolder + appContext().recordingFile);
}

void setTwipsPerPixel(double dpiX, double dpiY)
{
    if (dpiX > 0)
        appContext().twipsPerPixelX = int16_t(qRound(1440.0 / dpiX));
    if (dpiY > 0)
        appContext().twipsPerPixelY = int16_t(qRound(1440.0 / dpiY));
}
