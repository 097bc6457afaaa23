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

QString UserFolder(QStandardPaths::StandardLocation where)
{
    const QString base = QStandardPaths::writableLocation(where);
    return base.isEmpty() ? QString() : WithTrailingSlash(base) + QStringLiteral("Quillet/");
}

// The shipped data of an installed program, found from the executable so a
// package installed under any prefix (or unpacked elsewhere) finds its own.
// A read-only copy of a program folder is its own data folder.
QString InstalledDataFolder(const QString &sProgramFolder)
{
    const QString shared = WithTrailingSlash(QDir::cleanPath(sProgramFolder + QStringLiteral(QUILLET_DATA_FROM_BIN)));
    return FileExists(shared + kIniName) ? shared : sProgramFolder;
}

// The user's own settings file, made from the shipped default at the first
// start and never overwritten. Written whole through a temporary file, so an
// interrupted first start leaves no half-written settings. When the user's
// folder cannot take it, the default itself is read (and nothing is written).
QString UserSettingsFile(const QString &sFolder, const QString &sDefault)
{
    if (sFolder.isEmpty() || !QDir().mkpath(sFolder))
        return sDefault;
    const QString file = ResolvePathCase(sFolder + kIniName);
    if (QFileInfo::exists(file))
        return file;
    QFile source(sDefault);
    if (!source.open(QIODevice::ReadOnly))
        return file; // no default shipped: the file appears with the first setting written
    const QByteArray bytes = source.readAll();
    if (!ReplaceFileContents(file, bytes))
        return sDefault;
    return file;
}

} // namespace

bool InitApplicationState(const QString &sTempFolder, QString *psError)
{
    if (ProgramFolder().isEmpty()) {
        if (psError)
            *psError = QStringLiteral("The program folder is unknown.");
        return false;
    }
    const QString program = ProgramFolder();
    // Write access means the settings can be kept: the probe goes where the
    // settings file is the user's.
    QString probeFolder;
    const QFileInfo beside(ResolvePathCase(program + kIniName));
    if (beside.isFile() && beside.isWritable()) {
        ClearInstalledFolders(); // portable: everything beside the program
        gsIniFile = program + kIniName;
        probeFolder = program;
    } else {
        const QString data = InstalledDataFolder(program);
        SetInstalledFolders(data, UserFolder(QStandardPaths::GenericDataLocation),
                            UserFolder(QStandardPaths::GenericConfigLocation));
        const QString shipped = ResolvePathCase(data + kIniName);
        gsIniFile = UserSettingsFile(UserSettingsFolder(), shipped);
        if (gsIniFile != shipped)
            probeFolder = UserSettingsFolder();
    }
    const QString folder = DataFolder();

    const QString sounds = DataPath(ReadIni(QStringLiteral("Paths"), QStringLiteral("Sounds")));
    if (FileExists(sounds))
        gsSoundPath = sounds;
    else if (FileExists(folder + QStringLiteral("Sounds/*.*")))
        gsSoundPath = ResolvePathCase(folder + QStringLiteral("Sounds/"));
    else
        gsSoundPath = folder;

    // A value outside 16 bits is taken as absent rather than ending start-up.
    const QString speed = ReadIni(QStringLiteral("Settings"), QStringLiteral("SlowedReplaySpeed"));
    giSlowedReplaySpeed = 50;
    if (!speed.isEmpty())
        giSlowedReplaySpeed = LeadingInt16(speed).value_or(50);

    // The system's temporary folder is shared by every local user: the
    // recording and the list file live in a folder of this user's alone.
    QString temp = sTempFolder.isNull() ? PrivateTempFolder(QDir::tempPath()) : sTempFolder;
    if (temp.isEmpty())
        temp = UserDataFolder();
    temp = temp.trimmed();
    gsOndrelListFile = JoinPath(temp, QStringLiteral("quillet.lst"));

    gbWriteAccess = false;
    if (!probeFolder.isEmpty()) {
        const QString probe = JoinPath(probeFolder, QStringLiteral("AccessTest.ini"));
        WriteIni(QStringLiteral("Test"), QStringLiteral("WriteAccess"), QStringLiteral("True"), probe);
        if (FileExists(probe)) {
            gbWriteAccess = true;
            QFile::remove(probe);
        }
    }

    // Kept in the user's configuration; nothing reads it back.
    {
        QSettings reg(QStringLiteral("Brenlow"), QStringLiteral("Quillet"));
        if (reg.value(QStringLiteral("Location")).toString().isEmpty())
            reg.setValue(QStringLiteral("Location"), QDir::toNativeSeparators(program));
    }

    gsTemplateWav = QStringLiteral("template.wav");
    gsTempPath = WithTrailingSlash(temp);
    gsRecordingFile = QStringLiteral("~ipa-wav.tmp");
    return true;
}

namespace {

// A folder that only this user can enter: a real folder (no link), owned by
// us, mode 0700.
bool IsPrivateFolder(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

} // namespace

QString PrivateTempFolder(const QString &sBase)
{
    if (sBase.trimmed().isEmpty())
        return QString();
    const QString base = sBase.trimmed();
    const QByteArray own = QFile::encodeName(JoinPath(base, QStringLiteral("quillet-%1").arg(::geteuid())));
    if (::mkdir(own.constData(), 0700) != 0 && errno == EEXIST) {
        // Ours from an earlier run: made private again if its mode was widened.
        struct stat st {};
        if (::lstat(own.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
            ::chmod(own.constData(), 0700);
    }
    if (IsPrivateFolder(own))
        return QFile::decodeName(own);
    // Somebody else holds that name: a fresh folder of our own for this run.
    QByteArray templ = QFile::encodeName(JoinPath(base, QStringLiteral("quillet-%1-XXXXXX").arg(::geteuid())));
    if (::mkdtemp(templ.data()) && IsPrivateFolder(templ))
        return QFile::decodeName(templ);
    return QString();
}

void DeleteRecordingFile()
{
    if (!gsTempPath.isEmpty())
        QFile::remove(gsTempPath + gsRecordingFile);
}

void SetTwipsPerPixel(double dDpiX, double dDpiY)
{
    if (dDpiX > 0)
        giTwipsPerPixelX = int16_t(qRound(1440.0 / dDpiX));
    if (dDpiY > 0)
        giTwipsPerPixelY = int16_t(qRound(1440.0 / dDpiY));
}
