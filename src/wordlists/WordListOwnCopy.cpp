/*
 * Checks whether a word list file can be saved where it is, picks a free name for a copy in the
 * user's data folder, and writes that copy. Writability is tested by actually creating a probe
 * file in the folder and opening the file itself for appending. The copy name comes from counting
 * up a number suffix until no file has the name. makeOwnCopy refuses a target that already exists,
 * so callers pass it a name from ownCopyPath.
 */
#include "wordlists/WordListOwnCopy.h"

#include "foundation/ApplicationContext.h"
#include "wordlists/WordListDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

bool wordListWritable(const QString &listFile, QString *why)
{
    const QString path = resolvePathCase(listFile);
    const QFileInfo fi(path);
    {
        // The XXXXXX is replaced by QTemporaryFile with a unique part. The probe is removed when
        // it goes out of scope at the closing brace, so the check leaves no file behind.
        QTemporaryFile probe(fi.absolutePath() + QStringLiteral("/.quillet-probe-XXXXXX"));
        if (!probe.open()) {
            if (why)
                *why = QStringLiteral("the folder \"%1\" cannot be written: %2").arg(fi.absolutePath(),
                                                                                      probe.errorString());
            return false;
        }
    }
    // For a list file that does not exist yet, only the folder test decides.
    if (fi.exists()) {
        // Opened for appending and closed at once: nothing is written.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            if (why)
                *why = QStringLiteral("the file \"%1\" cannot be written: %2").arg(path, f.errorString());
            return false;
        }
    }
    return true;
}

QString ownCopyPath(const QString &listFile)
{
    const QFileInfo fi(listFile);
    const QString folder = withTrailingSlash(userDataFolder());
    const QString base = fi.completeBaseName();
    // A file without an extension gives a copy ending in ".xml".
    const QString ext = fi.suffix().isEmpty() ? QStringLiteral("xml") : fi.suffix();
    // For "Basic.xml" the candidates are "Basic.xml", then "Basic 2.xml", then "Basic 3.xml". The
    // loop ends only when a free name is found.
    for (int n = 1;; ++n) {
        const QString name =
            (n == 1 ? base : base + QLatin1Char(' ') + QString::number(n)) + QLatin1Char('.') + ext;
        if (!fileExists(folder + name))
            return folder + name;
    }
}

bool makeOwnCopy(const QString &listFile, const QString &copyFile, const QString &title, QString *error)
{
    WordListDocument doc;
    if (!doc.load(listFile)) {
        if (error)
            *error = doc.lastError();
        return false;
    }
    const QString sounds = doc.soundFolder();
    // The sound folder the loaded document reports is written back as the copy's sound path, with
    // "." and ".." parts and doubled slashes cleaned out. The copy lives in another folder, so
    // this keeps it pointing at the original's sounds.
    doc.setSoundPath(QDir::cleanPath(sounds));
    doc.setID(title);
    // The result of mkpath is not checked; a folder that could not be made shows up as a failed
    // save.
    QDir().mkpath(QFileInfo(copyFile).absolutePath());
    // An existing file at copyFile is never overwritten. When the document reports no error, the
    // message says the file is already there.
    if (QFileInfo::exists(copyFile) || !doc.save(copyFile)) {
        if (error)
            *error = doc.lastError().isEmpty() ? QStringLiteral("\"%1\" is already there.").arg(copyFile)
                                                 : doc.lastError();
        return false;
    }
    return true;
}
