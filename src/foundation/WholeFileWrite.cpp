/*
 * Delegates to replaceFileContents and, on failure, puts the quoted path in front of its reason;
 * error may be null.
 */
#include "foundation/WholeFileWrite.h"

#include "foundation/SafeFileWrite.h"

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QString why;
    if (replaceFileContents(path, bytes, &why))
        return true;
    if (error)
        *error = QStringLiteral("\"%1\" could not be written: %2").arg(path, why);
    return false;
}
