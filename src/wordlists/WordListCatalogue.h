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

// Whether two paths (stored or full) name the same file (by canonical path
// when it exists).
bool SameWordListFile(const QString &sPathA, const QString &sPathB);
// The first catalogue row of this list file, -1 when none: a window on a
// list is known by its file, whichever rows name it.
int CatalogueRowOfFile(const QString &sPath);
// Adds a row for a list the user now has (a copy to edit) and saves the
// catalogue; false when the settings file could not be written.
bool AddWordListToCatalogue(const QString &sTitle, const QString &sPath);

// Gives the catalogue rows of this list file the new title (in memory, as
// the next start-up takes the title from the file anyway) and tells the
// catalogue's viewers. Rows of other lists keep theirs, even with the same title.
void RetitleWordList(const QString &sPath, const QString &sTitle);

// Paths in [WordListPaths] that are not absolute are relative to the data
// folder (the program folder of a portable program), so lists shipped or kept inside it work wherever the folder is.
// They are resolved only for use; the settings file keeps its own text.
QString WordListFullPath(const QString &sStoredPath);

// The outside converter for old-format lists (in the program folder; an
// installed program also looks in the user's data folder) and its arguments.
QString ConverterProgram();
QStringList ConverterArguments(const QString &sTitle, const QString &sPath);
