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
    QString path; // full path in memory
};
using WordListTable = QVector<WordListEntry>;

// Absent (nullopt) when no list is registered.
extern std::optional<WordListTable> gaWordLists;

int16_t WordListCount(); // highest row number, -1 when absent
void LoadWordListCatalogue();
bool SyncWordListCatalogue(); // false when the converter could not be started
// False when the settings file could not be written.
bool SaveWordListCatalogue(const std::optional<WordListTable> &rows = std::nullopt);
QString ChangeExtensionToXml(const QString &sPath);

// Whether two paths name the same file (by canonical path when it exists).
bool SameWordListFile(const QString &sPathA, const QString &sPathB);
// Gives the catalogue rows of this list file the new title (in memory, as
// the next start-up takes the title from the file anyway) and tells the
// catalogue's viewers. Rows of other lists keep theirs, even with the same title.
void RetitleWordList(const QString &sPath, const QString &sTitle);

// Paths in [WordListPaths] that are not absolute are relative to the data
// folder (the program folder of a portable program), so shipped lists work
// wherever the program is. The catalogue holds full paths; it writes a path
// inside the data folder back relative to it.
QString WordListFullPath(const QString &sStoredPath);
QString WordListStoredPath(const QString &sFullPath);

// The outside converter for old-format lists (in the program folder; an
// installed program also looks in the user's data folder) and its arguments.
QString ConverterProgram();
QStringList ConverterArguments(const QString &sTitle, const QString &sPath);
