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
    // fullPath() is where the file is.
    QString path;
    QString fullPath() const;
};
using WordListTable = QVector<WordListEntry>;

// The program's catalogue of word lists, read from the settings file at
// start-up; absent (nullopt) when no list is registered.
std::optional<WordListTable> &wordListCatalogue();

int16_t wordListCount(); // highest row number, -1 when absent
void loadWordListCatalogue();
bool syncWordListCatalogue(); // false when the converter could not be started
// Writes [WordListPaths] (only when its text changes). False when the
// settings file could not be written; the status bar then says why.
bool saveWordListCatalogue(const std::optional<WordListTable> &rows = std::nullopt);
QString changeExtensionToXml(const QString &path);

// Whether two paths (stored or full) name the same file (by canonical path
// when it exists).
bool sameWordListFile(const QString &pathA, const QString &pathB);
// The first catalogue row of this list file, -1 when none: a window on a
// list is known by its file, whichever rows name it.
int catalogueRowOfFile(const QString &path);
// Adds a row for a list the user now has (a copy to edit) and saves the
// catalogue; false when the settings file could not be written.
bool addWordListToCatalogue(const QString &title, const QString &path);

// Gives the catalogue rows of this list file the new title (in memory, as
// the next start-up takes the title from the file anyway) and tells the
// catalogue's viewers. Rows of other lists keep theirs, even with the same title.
void retitleWordList(const QString &path, const QString &title);

// Paths in [WordListPaths] that are not absolute are relative to the data
// folder (the program folder of a portable program), so lists shipped or kept inside it work wherever the folder is.
// They are resolved only for use; the settings file keeps its own text.
QString wordListFullPath(const QString &storedPath);

// The outside converter for old-format lists (in the program folder; an
// installed program also looks in the user's data folder) and its arguments.
QString converterProgram();
QStringList converterArguments(const QString &title, const QString &path);
