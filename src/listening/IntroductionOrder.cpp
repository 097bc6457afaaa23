/*
 * Ranks symbols by a built-in commonness table and orders them greedily. After a stable sort by
 * rank, each step takes the first remaining symbol far enough from every met sound, or else the
 * one farthest from its nearest met sound, and then lowers the others' nearest distances.
 */
#include "listening/IntroductionOrder.h"

#include <QHash>
#include <algorithm>
#include <climits>

#include "listening/PhoneticFeatures.h"

namespace {

// Most widespread first: consonants and vowels together, as the inventory
// surveys rank them by the share of languages that have them.
const char *const kByCommonness[] = {
    "m", "k", "i", "a", "j", "u", "p", "w", "n", "t", "s", "b", "o", "e", "l", "h", "g", "ŋ", "d", "ɲ", "f",
    "ʃ", "ɛ", "ɔ", "r", "ʔ", "z", "v", "ɾ", "ə", "c", "ɟ", "x", "ɪ", "ʊ", "β", "ʒ", "ɣ", "q", "ts", "ɑ", "ɨ",
    "ð", "θ", "ɓ", "ɗ", "ʋ", "ɹ", "ɸ", "χ", "æ", "y", "ɯ", "ç", "ʎ", "ʁ", "ɦ", "ɬ", "ʈ", "ɖ", "ɳ", "ʂ",
    "ɭ", "ɽ", "ɕ", "ʑ", "ʐ", "ɻ", "ʝ", "ħ", "ʕ", "ø", "œ", "ʌ", "ɤ", "ɐ", "ɒ", "ɘ", "ɵ", "ʉ", "ɜ", "ɞ", "ɶ",
    "ʏ", "ɴ", "ɱ", "ʀ", "ʙ", "ɢ", "ʟ", "ⱱ", "ɺ", "ɮ", "ɰ", "ʍ", "ɥ", "ɠ", "ʄ", "ʛ", "ʘ", "ǀ", "ǃ", "ǂ", "ǁ"};

} // namespace

int IntroductionOrder::commonness(const QString &symbol)
{
    static const QHash<QString, int> rank = [] {
        QHash<QString, int> h;
        int i = 0;
        for (const char *s : kByCommonness)
            h.insert(QString::fromUtf8(s), i++);
        return h;
    }();
    // Known symbols get their table index; an unknown one gets its first character's rank plus
    // 1000, or the table size plus 1000, so "ts" ranks 39 and "mʷ" 1000.
    return rank.value(symbol, rank.value(symbol.left(1), int(std::size(kByCommonness))) + 1000);
}

QStringList IntroductionOrder::order(const QStringList &symbols)
{
    QStringList left = symbols;
    std::stable_sort(left.begin(), left.end(),
                     [](const QString &a, const QString &b) { return commonness(a) < commonness(b); });
    QStringList met;
    // Each symbol's distance to its nearest met sound, kept as sounds are met.
    QVector<int> nearest(left.size(), INT_MAX);
    while (!left.isEmpty()) {
        qsizetype pick = -1;
        // Every distance starts at INT_MAX, so the most common symbol is always met first.
        for (qsizetype i = 0; i < left.size() && pick < 0; ++i)
            if (nearest[i] >= kDistinct)
                pick = i;
        if (pick < 0)
            pick = std::max_element(nearest.begin(), nearest.end()) - nearest.begin();
        const QString chosen = left.takeAt(pick);
        nearest.removeAt(pick);
        met << chosen;
        for (qsizetype i = 0; i < left.size(); ++i)
            nearest[i] = std::min(nearest[i], PhoneticFeatures::distance(left[i], chosen));
    }
    return met;
}
