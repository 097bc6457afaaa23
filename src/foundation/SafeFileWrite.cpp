#include "foundation/SafeFileWrite.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool writeAllBytes(QIODevice &out, const QByteArray &bytes, QString *error)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            // A device that takes nothing will never take the rest.
            if (error)
                *error = out.errorString().isEmpty() || n == 0 ? QStringLiteral("the data could not be written.")
                                                                 : out.errorString();
            return false;
        }
        done += n;
    }
    return true;
}

bool replaceFileContents(const QString &path, const QByteArray &bytes, QString *error, FileSync sync)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("it is a folder."));
    if (sync == FileSync::No) {
        // The same checks and the same rename, without waiting for the disk.
        const QFileInfo fi(path);
        QTemporaryFile tmp(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
        if (!tmp.open())
            return fail(tmp.errorString());
        QString why;
        if (!writeAllBytes(tmp, bytes, &why) || !tmp.flush() || tmp.size() != bytes.size())
            return fail(why.isEmpty() ? tmp.errorString() : why);
        if (::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        tmp.setAutoRemove(false);
        return true;
    }
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    // Unbuffered: a failed write shows at once instead of in a flush whose
    // failure commit() would not report.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(out.errorString());
    QString why;
    if (!writeAllBytes(out, bytes, &why) || !out.flush() || out.error() != QFileDevice::NoError ||
        out.size() != bytes.size()) {
        if (why.isEmpty())
            why = out.errorString();
        out.cancelWriting();
        out.commit(); // removes the temporary file; the target stays untouched
        return fail(why);
    }
    if (!out.commit())
        return fail(out.errorString());
    return true;
}
