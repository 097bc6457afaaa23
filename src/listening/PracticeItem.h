#pragma once
// One thing the learner practises, remembered on its own: identifying a
// chart's sound, writing a word of a list from dictation, or telling two
// sounds of a chart apart. A sound heard in several test groups of its chart
// is one item: the same sample plays.
#include <QHash>
#include <QString>

struct PracticeItem {
    enum class Kind { Identify, Dictation, Discriminate };

    Kind kind = Kind::Identify;
    QString source; // the chart ("Con", "Vow") for sounds and pairs, the list title for words
    QString item;   // the symbol, the word, or the pair "a|b" (a before b)

    static PracticeItem sound(const QString &chart, const QString &symbol) { return {Kind::Identify, chart, symbol}; }
    static PracticeItem word(const QString &list, const QString &word) { return {Kind::Dictation, list, word}; }
    // The pair of two sounds of a chart, the same whichever comes first.
    static PracticeItem pair(const QString &chart, const QString &a, const QString &b)
    {
        return {Kind::Discriminate, chart, a < b ? a + QLatin1Char('|') + b : b + QLatin1Char('|') + a};
    }
    // A pair's two symbols.
    QString first() const { return item.section(QLatin1Char('|'), 0, 0); }
    QString second() const { return item.section(QLatin1Char('|'), 1); }

    bool isValid() const { return !item.isEmpty(); }
    bool operator==(const PracticeItem &o) const { return kind == o.kind && source == o.source && item == o.item; }
    bool operator!=(const PracticeItem &o) const { return !(*this == o); }
};

inline size_t qHash(const PracticeItem &p, size_t seed = 0)
{
    return qHashMulti(seed, int(p.kind), p.source, p.item);
}
