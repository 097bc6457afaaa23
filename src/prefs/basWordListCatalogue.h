#pragma once
// The word list catalogue: registered lists (title, file path) in memory and
// in the [WordListPaths] section of the settings file.
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

struct WordListEntry {
    QString title;
    // The path exactly as the settings file holds it (written back unchanged);
    // FullPath() is where the file is.
    QString path;
    QString FullPath() const;
};
using WordListTable = QVector<WordListEntry>;

// Absent (nullopt) when no list is registered.
extern std::optional<WordListTable> gaWordLists;

int16_t WordListCount(); // highest row number, -1 when absent
void LoadWordListCatalogue();
bool SyncWordListCatalogue(); // false when the converter could not be started
// Writes [WordListPaths] (only when its text changes). False when the
// settings file could not be written; the status bar then says why.
bool SaveWordListCatalogue(const std::optional<WordListTable> &rows = std::nullopt);
QString ChangeExtensionToXml(const QString &sPath);

// Paths in [WordListPaths] that are not absolute are relative to the program
// folder, so lists shipped or kept inside it work wherever the folder is.
// They are resolved only for use; the settings file keeps its own text.
QString WordListFullPath(const QString &sStoredPath);

// The outside converter for old-format lists and its argument list.
QString ConverterProgram();
QStringList ConverterArguments(const QString &sTitle, const QString &sPath);
