#pragma once
// Writing a file whole or not at all: a temporary file beside the target,
// every byte flushed and checked, then renamed over the target. QSaveFile
// alone commits a short file when the disk fills during its final flush.
#include <QByteArray>
#include <QString>

// False, with the path and the reason in *psError, when the target was not
// replaced; the old file is then as it was.
bool WriteWholeFile(const QString &sPath, const QByteArray &bytes, QString *psError = nullptr);
