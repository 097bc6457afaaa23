#include "app/basWholeFile.h"

#include <QSaveFile>

bool WriteWholeFile(const QString &sPath, const QByteArray &bytes, QString *psError)
{
    QSaveFile out(sPath);
    out.setDirectWriteFallback(false);
    const bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush() &&
                    out.error() == QFileDevice::NoError;
    if (!ok) {
        if (psError)
            *psError = QStringLiteral("\"%1\" could not be written: %2").arg(sPath, out.errorString());
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        if (psError)
            *psError = QStringLiteral("\"%1\" could not be written: %2").arg(sPath, out.errorString());
        return false;
    }
    return true;
}
