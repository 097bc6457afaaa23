#include "foundation/WholeFileWrite.h"

#include "foundation/SafeFileWrite.h"

bool WriteWholeFile(const QString &sPath, const QByteArray &bytes, QString *psError)
{
    QString why;
    if (ReplaceFileContents(sPath, bytes, &why))
        return true;
    if (psError)
        *psError = QStringLiteral("\"%1\" could not be written: %2").arg(sPath, why);
    return false;
}
