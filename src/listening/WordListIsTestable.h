#pragma once
#include <QString>

// Whether a word list file can be tested: at least three of its words have
// their sound file in the list's sound folder.
bool wordListIsTestable(const QString &path);
