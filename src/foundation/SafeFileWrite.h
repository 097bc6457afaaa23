#pragma once
// Whole-file writes that either land completely or leave the old file as it
// was. Qt 6.4's QSaveFile::commit() reports success when flushing its write
// buffer fails (a full disk under about 16 KB), so every byte is written
// unbuffered and checked before the rename.
#include <QByteArray>
#include <QString>

class QIODevice;

// Writes all of the bytes to the open device. False, with the reason in
// *error, on a failed, short or stalled write.
bool writeAllBytes(QIODevice &out, const QByteArray &bytes, QString *error = nullptr);

// Whether a replaced file is flushed to the disk before the rename: settings
// and word lists are; a file handed straight to another program need not be.
enum class FileSync { Yes, No };

// Replaces the file's contents: a temporary file beside it is written,
// checked and renamed over it. On any failure the temporary file is removed,
// the old file is kept byte for byte, and *error holds the reason.
bool replaceFileContents(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                         FileSync sync = FileSync::Yes);
