#pragma once
// What a learner typed set against the correct transcription, symbol by
// symbol (TranscriptionSymbols): the fewest changes that turn one into the
// other, as matches, substitutions, symbols missing from what was typed and
// symbols typed in excess.
#include <QString>
#include <QVector>

struct AlignedSymbol {
    enum class Kind { Match, Substitution, Missing, Extra };
    Kind kind = Kind::Match;
    QString correct; // empty for an extra symbol
    QString typed;   // empty for a missing one
};

class TranscriptionAlignment {
public:
    TranscriptionAlignment(const QString &sCorrect, const QString &sTyped);

    const QVector<AlignedSymbol> &Symbols() const { return m_symbols; }
    // The number of symbols that are not matches.
    int Differences() const { return m_differences; }
    bool Exact() const { return m_differences == 0; }

    // The text as compared: surrounding blanks gone, runs of blanks made one,
    // and one pair of enclosing brackets or slashes taken off ("[pʰɪt]",
    // "/pɪt/"), which say what kind of transcription it is, not how it sounds.
    static QString Prepared(const QString &sText);
    // A symbol as compared: the keyboard's g is the IPA's ɡ.
    static QString ComparedForm(const QString &sSymbol);

private:
    QVector<AlignedSymbol> m_symbols;
    int m_differences = 0;
};
