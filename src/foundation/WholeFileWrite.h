#pragma once
// Writing a file whole or not at all (see ReplaceFileContents), with the
// path named in the reason.
#include <QByteArray>
#include <QString>

// False, with the path and the reason in *psError, when the target was not
// replaced; the old file is then as it was.
bool WriteWholeFile(const QString &sPath, const QByteArray &bytes, QString *psError = nullptr);
