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
    TranscriptionAlignment(const QString &correct, const QString &typed);

    const QVector<AlignedSymbol> &symbols() const { return m_symbols; }
    // The number of symbols that are not matches.
    int differences() const { return m_differences; }
    bool exact() const { return m_differences == 0; }

    // The text as compared: surrounding blanks gone, runs of blanks made one,
    // and one pair of enclosing brackets or slashes taken off ("[pʰɪt]",
    // "/pɪt/"), which say what kind of transcription it is, not how it sounds.
    static QString prepared(const QString &text);
    // A symbol as compared: the keyboard's g is the IPA's ɡ.
    static QString comparedForm(const QString &symbol);

private:
    QVector<AlignedSymbol> m_symbols;
    int m_differences = 0;
};
