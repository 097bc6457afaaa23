#pragma once
// A word list that cannot be written where it is (the shipped lists of an
// installed program, a read-only folder or file) is edited as the user's own
// copy in the user's data folder.
#include <QString>

// Whether a save could replace the list file: the file can be opened for
// writing and its folder takes a new file (a save writes beside the file and
// renames). Tries both for real, as permission bits say nothing for root or
// on a read-only mount. *why says what failed.
bool wordListWritable(const QString &listFile, QString *why = nullptr);

// A free name for the copy in the user's data folder: the list's own file
// name, else with " 2", " 3", ... before the extension.
QString ownCopyPath(const QString &listFile);

// Writes the copy with the new title. Its sound folder is the original's
// (as a full path), so the words still play. False with *error on failure.
bool makeOwnCopy(const QString &listFile, const QString &copyFile, const QString &title,
                 QString *error = nullptr);
