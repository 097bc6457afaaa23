#pragma once
// The settings-file procedures: INI files with sections, key=value lines,
// names matched without regard to case, lines kept in file order. Writes go
// to a temporary file beside the target that is renamed over it only when
// every byte was written. Each write reads, edits and replaces the file under
// a lock ("<file>.lock", removed again) that copies of the program take in
// turn, so changes made at the same moment by two copies are all kept.
#include <QString>
#include <QVector>
#include <optional>

#include "foundation/SafeFileWrite.h"
#include "foundation/ApplicationContext.h"

struct IniRow {
    QString key;
    QString value;
};
using IniTable = QVector<IniRow>;

// Value of the key, trimmed; empty when key, section or file is absent.
QString readIni(const QString &section, const QString &key, const QString &file = appContext().settingsFile);

// Writes key=value, creating file, section or key as needed. No key removes
// the whole section; a key with no value removes that key. A file whose text
// would not change is not written. Returns whether the file holds the change;
// on failure the file is left as it was and *error holds the reason. A name
// or value with a line break is refused, so a value never adds a line.
bool writeIni(const QString &section, const std::optional<QString> &key,
              const std::optional<QString> &value, const QString &file = appContext().settingsFile,
              QString *error = nullptr);

// One key=value of writeIni (no value removes the key).
struct IniEntry {
    QString section;
    QString key;
    std::optional<QString> value;
};

// The entries in order, exactly as one writeIni call each would place them,
// but with the file read and written once.
bool writeIniEntries(const QString &file, const QVector<IniEntry> &entries, QString *error = nullptr,
                     FileSync sync = FileSync::Yes);

// Settings the user changed, written to the settings file in one go. A
// failure is shown as one line in the status bar (never a message box) and
// the caller goes on.
bool writeSettings(const QVector<IniEntry> &entries, const QString &file = appContext().settingsFile);
// That status-bar line, for writers of their own.
void reportSettingsWriteFailure(const QString &file, const QString &why);

// Every non-comment, non-blank line of the section in file order, split at
// the first "=" (a line without "=" keeps its row with empty key and value).
// nullopt when the section is absent or empty, or the file is missing.
std::optional<IniTable> readIniSection(const QString &file, const QString &section);

// Replaces the whole section with the rows given, one key=value line per row,
// in order; duplicate keys stay separate lines. The section moves to the end
// of the file when it did not exist. An unchanged section is not written.
// Returns whether the file holds the rows.
bool writeIniSection(const QString &file, const QString &section, const IniTable &rows,
                     QString *error = nullptr);

// Decodes one line of 8-bit text: UTF-8 when valid, otherwise Windows-1252.
QString decodeIniLine(const QByteArray &line);
