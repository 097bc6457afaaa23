#include "app/basStartup.h"

#include "app/basGlobals.h"
#include "app/basIni.h"

#include <QDir>
#include <QFile>
#include <QSettings>

bool InitApplicationState(const QString &sTempFolder, QString *psError)
{
    if (ProgramFolder().isEmpty()) {
        if (psError)
            *psError = QStringLiteral("The program folder is unknown.");
        return false;
    }
    const QString folder = ProgramFolder();
    gsIniFile = folder + QStringLiteral("Quillet.ini");

    const QString sounds = ReadIni(QStringLiteral("Paths"), QStringLiteral("Sounds"));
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

    QString temp = sTempFolder.isNull() ? QDir::tempPath() : sTempFolder;
    if (temp.isEmpty())
        temp = folder;
    temp = temp.trimmed();
    gsOndrelListFile = JoinPath(temp, QStringLiteral("quillet.lst"));

    gbWriteAccess = false;
    const QString probe = JoinPath(folder, QStringLiteral("AccessTest.ini"));
    WriteIni(QStringLiteral("Test"), QStringLiteral("WriteAccess"), QStringLiteral("True"), probe);
    if (FileExists(probe)) {
        gbWriteAccess = true;
        QFile::remove(probe);
    }

    // Kept in the user's configuration; nothing reads it back.
    {
        QSettings reg(QStringLiteral("Brenlow"), QStringLiteral("Quillet"));
        if (reg.value(QStringLiteral("Location")).toString().isEmpty())
            reg.setValue(QStringLiteral("Location"), QDir::toNativeSeparators(folder));
    }

    gsTemplateWav = QStringLiteral("template.wav");
    gsTempPath = WithTrailingSlash(temp);
    gsRecordingFile = QStringLiteral("~ipa-wav.tmp");
    return true;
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
