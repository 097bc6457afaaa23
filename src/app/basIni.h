#pragma once
// The settings-file procedures: INI files with sections, key=value lines,
// names matched without regard to case, lines kept in file order. Writes go
// to a temporary file beside the target that is renamed over it.
#include <QString>
#include <QVector>
#include <optional>

#include "app/basGlobals.h"

struct IniRow {
    QString key;
    QString value;
};
using IniTable = QVector<IniRow>;

// Value of the key, trimmed; empty when key, section or file is absent.
QString ReadIni(const QString &sSection, const QString &sKey, const QString &sFile = gsIniFile);

// Writes key=value, creating file, section or key as needed. No key removes
// the whole section; a key with no value removes that key. Returns whether
// the file was written (callers are free to ignore it).
bool WriteIni(const QString &sSection, const std::optional<QString> &sKey,
              const std::optional<QString> &sValue, const QString &sFile = gsIniFile);

// Every non-comment, non-blank line of the section in file order, split at
// the first "=" (a line without "=" keeps its row with empty key and value).
// nullopt when the section is absent or empty, or the file is missing.
std::optional<IniTable> ReadIniSection(const QString &sFile, const QString &sSection);

// Replaces the whole section with the rows given, one key=value line per row,
// in order; duplicate keys stay separate lines. The section moves to the end
// of the file when it did not exist. Returns whether the file was written.
bool WriteIniSection(const QString &sFile, const QString &sSection, const IniTable &rows);

// Decodes one line of 8-bit text: UTF-8 when valid, otherwise Windows-1252.
QString DecodeIniLine(const QByteArray &line);
