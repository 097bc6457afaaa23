#include "listening/TestTally.h"

#include "listening/TranscriptionAlignment.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

int median(QVector<int> &v)
{
    if (v.isEmpty())
        return -1;
    const qsizetype mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + mid, v.end());
    if (v.size() % 2)
        return v[mid];
    const int upper = v[mid];
    const int lower = *std::max_element(v.begin(), v.begin() + mid);
    return int((qint64(lower) + upper) / 2);
}

} // namespace

TestTally::TestTally(const QVector<TestAnswerRecord> &answers)
{
    m_answers = int(answers.size());
    if (!answers.isEmpty() && answers.first().kind == TestAnswerRecord::kWordList) {
        tallyTyped(answers);
        return;
    }
    QHash<QString, int> row; // item -> index in Symbols
    QVector<QVector<int>> times;
    for (const TestAnswerRecord &a : answers) {
        if (a.item.isEmpty())
            continue;
        auto it = row.constFind(a.item);
        if (it == row.constEnd()) {
            it = row.insert(a.item, int(symbols.size()));
            symbols.append(SymbolTally{a.item, a.itemSound});
            times.append(QVector<int>());
        }
        if (a.attempt > 1)
            continue;
        SymbolTally &s = symbols[*it];
        ++s.asked;
        ++(a.correct ? s.right : s.wrong);
        if (!a.answer.isEmpty())
            times[*it].append(a.responseMs);
    }
    for (int i = 0; i < symbols.size(); ++i)
        symbols[i].medianMs = median(times[i]);

    // In sound order; a stable sort keeps first-heard order among equal sounds.
    QVector<int> order(symbols.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return symbols[a].itemSound < symbols[b].itemSound; });
    QVector<SymbolTally> sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted.append(symbols[i]);
    symbols = std::move(sorted);

    QHash<QString, int> axisText;
    QHash<QString, QString> sounds;
    for (const SymbolTally &s : symbols) {
        axisText.insert(s.item, int(axis.size()));
        axis << s.item;
        sounds.insert(s.item, s.itemSound);
    }
    for (const TestAnswerRecord &a : answers)
        if (!a.answer.isEmpty() && !axisText.contains(a.answer)) {
            axisText.insert(a.answer, int(axis.size()));
            axis << a.answer;
            sounds.insert(a.answer, a.answerSound);
        }
    for (const QString &a : axis)
        axisSounds << sounds.value(a);
    const int n = int(axis.size());
    table = QVector<QVector<int>>(n, QVector<int>(n + 1, 0));
    for (const TestAnswerRecord &a : answers) {
        if (a.item.isEmpty())
            continue;
        const int p = axisText.value(a.item);
        if (a.answer.isEmpty()) {
            if (a.attempt <= 1)
                ++table[p][n];
        } else {
            ++table[p][axisText.value(a.answer)];
        }
    }

    for (int p = 0; p < n; ++p)
        for (int c = 0; c < n; ++c)
            if (p != c && table[p][c] > 0)
                confusions.append({axis[p], axis[c], axisSounds[p], axisSounds[c], table[p][c]});
    std::stable_sort(confusions.begin(), confusions.end(),
                     [](const ConfusionCount &a, const ConfusionCount &b) { return a.count > b.count; });
}

QString TestTally::inWords(const ConfusionCount &c, const QString &kind)
{
    const bool typed = kind == TestAnswerRecord::kWordList;
    const QString verb = typed ? QStringLiteral("wrote") : QStringLiteral("chose");
    const QString times = c.count == 1 ? QStringLiteral("once")
        : c.count == 2                ? QStringLiteral("twice")
                                      : QStringLiteral("%1 times").arg(c.count);
    if (typed && c.chosen.isEmpty())
        return QStringLiteral("you left out %1 %2").arg(c.played, times);
    return QStringLiteral("you heard %1 and %2 %3 %4").arg(c.played, verb, c.chosen, times);
}

// Each typed word is judged again as the verification judged it: brackets,
// slashes and extra blanks are no part of it, g is ɡ; the symbols of the word
// are tallied from the alignment, so a word one symbol off is one confusion.
void TestTally::tallyTyped(const QVector<TestAnswerRecord> &answers)
{
    typed = true;
    QHash<QString, int> row; // word -> index in Symbols
    QVector<QVector<int>> times;
    QStringList heard, written;
    QHash<QString, QString> sounds;         // symbol -> a word it was heard in
    QHash<QPair<QString, QString>, int> pairs; // (heard, written or "" for left out)
    QHash<QPair<QString, QString>, QString> pairSounds;
    auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    for (const TestAnswerRecord &a : answers) {
        const QString word = TranscriptionAlignment::prepared(a.item);
        if (word.isEmpty())
            continue;
        auto it = row.constFind(word);
        if (it == row.constEnd()) {
            it = row.insert(word, int(symbols.size()));
            symbols.append(SymbolTally{word, a.itemSound});
            times.append(QVector<int>());
        }
        const TranscriptionAlignment judged(word, a.answer);
        SymbolTally &s = symbols[*it];
        ++s.asked;
        ++wordsAsked;
        if (judged.exact()) {
            ++s.right;
            ++wordsRight;
        } else {
            ++s.wrong;
        }
        times[*it].append(a.responseMs);
        for (const AlignedSymbol &x : judged.symbols()) {
            const QString h = blank(x.correct) ? QString() : TranscriptionAlignment::comparedForm(x.correct);
            const QString w = blank(x.typed) ? QString() : TranscriptionAlignment::comparedForm(x.typed);
            if (h.isEmpty())
                continue; // an extra symbol or blank: nothing heard was mistaken
            ++symbolsAsked;
            if (h == w)
                ++symbolsRight;
            if (!heard.contains(h))
                heard << h;
            if (!w.isEmpty() && !written.contains(w))
                written << w;
            if (!sounds.contains(h))
                sounds.insert(h, a.itemSound);
            const QPair<QString, QString> key{h, w};
            if (!pairs.contains(key))
                pairSounds.insert(key, a.itemSound);
            ++pairs[key];
        }
    }
    for (int i = 0; i < symbols.size(); ++i)
        symbols[i].medianMs = median(times[i]);

    heard.sort();
    written.sort();
    axis = heard;
    for (const QString &w : written)
        if (!axis.contains(w))
            axis << w;
    for (const QString &a : axis)
        axisSounds << sounds.value(a);
    const int n = int(axis.size());
    table = QVector<QVector<int>>(heard.size(), QVector<int>(n + 1, 0));
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
        const int p = int(axis.indexOf(it.key().first));
        const int c = it.key().second.isEmpty() ? n : int(axis.indexOf(it.key().second));
        table[p][c] = it.value();
    }
    for (int p = 0; p < heard.size(); ++p)
        for (int c = 0; c <= n; ++c)
            if (p != c && table[p][c] > 0) {
                const QString chosen = c < n ? axis[c] : QString();
                confusions.append({axis[p], chosen, pairSounds.value({axis[p], chosen}), QString(), table[p][c]});
            }
    std::stable_sort(confusions.begin(), confusions.end(),
                     [](const ConfusionCount &a, const ConfusionCount &b) { return a.count > b.count; });
}
