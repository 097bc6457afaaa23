#include "wordlists/WordListOwnCopy.h"

#include "foundation/ApplicationContext.h"
#include "wordlists/WordListDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

bool WordListWritable(const QString &sListFile, QString *psWhy)
{
    const QString path = ResolvePathCase(sListFile);
    const QFileInfo fi(path);
    {
        QTemporaryFile probe(fi.absolutePath() + QStringLiteral("/.quillet-probe-XXXXXX"));
        if (!probe.open()) {
            if (psWhy)
                *psWhy = QStringLiteral("the folder \"%1\" cannot be written: %2").arg(fi.absolutePath(),
                                                                                      probe.errorString());
            return false;
        }
    }
    if (fi.exists()) {
        // Opened for appending and closed at once: nothing is written.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            if (psWhy)
                *psWhy = QStringLiteral("the file \"%1\" cannot be written: %2").arg(path, f.errorString());
            return false;
        }
    }
    return true;
}

QString OwnCopyPath(const QString &sListFile)
{
    const QFileInfo fi(sListFile);
    const QString folder = WithTrailingSlash(UserDataFolder());
    const QString base = fi.completeBaseName();
    const QString ext = fi.suffix().isEmpty() ? QStringLiteral("xml") : fi.suffix();
    for (int n = 1;; ++n) {
        const QString name =
            (n == 1 ? base : base + QLatin1Char(' ') + QString::number(n)) + QLatin1Char('.') + ext;
        if (!FileExists(folder + name))
            return folder + name;
    }
}

bool MakeOwnCopy(const QString &sListFile, const QString &sCopyFile, const QString &sTitle, QString *psError)
{
    WordListDocument doc;
    if (!doc.Load(sListFile)) {
        if (psError)
            *psError = doc.LastError();
        return false;
    }
    const QString sounds = doc.SoundFolder();
    doc.SetSoundPath(QDir::cleanPath(sounds));
    doc.SetID(sTitle);
    QDir().mkpath(QFileInfo(sCopyFile).absolutePath());
    if (QFileInfo::exists(sCopyFile) || !doc.Save(sCopyFile)) {
        if (psError)
            *psError = doc.LastError().isEmpty() ? QStringLiteral("\"%1\" is already there.").arg(sCopyFile)
                                                 : doc.LastError();
        return false;
    }
    return true;
}
