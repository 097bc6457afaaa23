#pragma once
// A transcription as the symbols a learner writes: a letter with the
// diacritics that sit on it is one symbol, while tie bars, length marks,
// stress marks and modifier letters are symbols of their own; tone letters
// in a row (a contour) are one symbol.
#include <QString>
#include <QStringList>

class TranscriptionSymbols {
public:
    // The symbols of a text in order, each in composed form, so a letter
    // typed precomposed equals the same letter with a combining mark.
    static QStringList split(const QString &text);

    // The symbols worth offering on an on-screen palette for these
    // transcriptions: every character that is not plain ASCII, a letter with
    // diacritics offered as its letter and each diacritic, in code point
    // order without repeats.
    static QStringList paletteSymbols(const QStringList &transcriptions);

    // Whether a symbol is a mark that has to sit on a letter (a tie bar, a
    // diacritic): shown on a dotted circle.
    static bool isCombining(const QString &symbol);
};
