#pragma once
// What the preferences dialog edits, apart from any window: the values as the
// settings file holds them, the rules of the number boxes, taking a word list
// file for a row (an existing list, a new one, or a refusal), retitling a
// list's file, and OK's writing of every changed setting.
#include <QString>
#include <optional>

#include "wordlists/WordListCatalogue.h"

struct PreferenceSettings {
    QString initialDelay = QStringLiteral("0");
    QString repeatCount = QStringLiteral("0");
    QString delayBetween = QStringLiteral("0");
    QString replaySpeed = QStringLiteral("50");
    WordListTable lists;        // title, full path; rows with the path "none" left out
    QString soundFolder;        // [Paths] Sounds as stored; empty: the default folder
    QString ondrelPath;         // [Paths] OND as stored
    std::optional<double> listColumn1, listColumn2; // [Settings] LVCol1, LVCol2 in twips
};

class Preferences {
public:
    static PreferenceSettings load();

    // The codes of taking a word list file for a row.
    enum BrowseResult { Existing = 0, Created = 1, Invalid = 2, Nothing = 3, AlreadyChosen = 4 };
    // path: the file the user chose (kept as chosen). A missing file becomes a
    // new list titled as the row; an existing one must be a word list; a file
    // some row has already (the same file by its canonical path) is refused,
    // and so is a name with a line break (the settings file keeps one list a
    // line).
    // *message: what to tell the user, when anything.
    static BrowseResult takeWordListFile(WordListTable &rows, int row, const QString &path,
                                         QString *message = nullptr);
    // Writes a new list whole: the title, the program's phonetic font at 12
    // points, one category "New Category".
    static bool createWordList(const QString &path, const QString &title, QString *error = nullptr);
    // A title being given to a row: written into the list's file at once.
    static bool retitleListFile(const QString &path, const QString &title, QString *message = nullptr);

    // "New Title", else "New Title 1", "New Title 2", ...: the first no row has
    // in any letter case.
    static QString newTitle(const WordListTable &rows);
    static bool titleExists(const WordListTable &rows, const QString &title);

    // The number boxes: what each takes.
    enum class NumberKind { Seconds, Times, Percent };
    // A number box's text after an edit: the text to keep ("0" for an empty
    // box), or nothing when the edit is refused, with *why telling the user
    // what the box takes. Only plain decimal digits are numbers here (no sign,
    // no exponent, no "nan" or "inf"), up to what a 16-bit setting holds.
    static std::optional<QString> acceptedNumber(const QString &text, NumberKind kind, QString *why = nullptr);
    static bool replaySpeedOk(const QString &text); // 10 to 333 by the leading-number rule
    static int toTenths(double seconds);
    static QString tenthsText(int tenths); // "0", else one decimal place: "0.1", "2.5"
    static QString folderOfPath(const QString &path);

    // OK: the catalogue from the rows (titles taken from the files), the
    // folders, the speed and the playback settings; only what changed is
    // written. False with the reason when the settings file could not be written.
    static bool save(const PreferenceSettings &loaded, const PreferenceSettings &edited, QString *error = nullptr);
    // The column widths, written whatever closes the dialog.
    static bool saveColumnWidths(double width1, double width2);

    // Quillet's own analysis program, when it is installed beside Quillet.
    static QString analysisCompanion();
};
