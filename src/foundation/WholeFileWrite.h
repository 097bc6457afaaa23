#pragma once
// Writing a file whole or not at all (see replaceFileContents), with the
// path named in the reason.
#include <QByteArray>
#include <QString>

// False, with the path and the reason in *error, when the target was not
// replaced; the old file is then as it was.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
