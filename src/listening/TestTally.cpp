#include "listening/TestTally.h"

#include "listening/TranscriptionAlignment.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

int Median(QVector<int> &v)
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
    if (!answers.isEmpty() && answers.first().Kind == TestAnswerRecord::kWordList) {
        TallyTyped(answers);
        return;
    }
    QHash<QString, int> row; // item -> index in Symbols
    QVector<QVector<int>> times;
    for (const TestAnswerRecord &a : answers) {
        if (a.Item.isEmpty())
            continue;
        auto it = row.constFind(a.Item);
        if (it == row.constEnd()) {
            it = row.insert(a.Item, int(Symbols.size()));
            Symbols.append(SymbolTally{a.Item, a.ItemSound});
            times.append(QVector<int>());
        }
        if (a.Attempt > 1)
            continue;
        SymbolTally &s = Symbols[*it];
        ++s.Asked;
        ++(a.Correct ? s.Right : s.Wrong);
        if (!a.Answer.isEmpty())
            times[*it].append(a.ResponseMs);
    }
    for (int i = 0; i < Symbols.size(); ++i)
        Symbols[i].MedianMs = Median(times[i]);

    // In sound order; a stable sort keeps first-heard order among equal sounds.
    QVector<int> order(Symbols.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return Symbols[a].ItemSound < Symbols[b].ItemSound; });
    QVector<SymbolTally> sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted.append(Symbols[i]);
    Symbols = std::move(sorted);

    QHash<QString, int> axis;
    QHash<QString, QString> sounds;
    for (const SymbolTally &s : Symbols) {
        axis.insert(s.Item, int(Axis.size()));
        Axis << s.Item;
        sounds.insert(s.Item, s.ItemSound);
    }
    for (const TestAnswerRecord &a : answers)
        if (!a.Answer.isEmpty() && !axis.contains(a.Answer)) {
            axis.insert(a.Answer, int(Axis.size()));
            Axis << a.Answer;
            sounds.insert(a.Answer, a.AnswerSound);
        }
    for (const QString &a : Axis)
        AxisSounds << sounds.value(a);
    const int n = int(Axis.size());
    Table = QVector<QVector<int>>(n, QVector<int>(n + 1, 0));
    for (const TestAnswerRecord &a : answers) {
        if (a.Item.isEmpty())
            continue;
        const int p = axis.value(a.Item);
        if (a.Answer.isEmpty()) {
            if (a.Attempt <= 1)
                ++Table[p][n];
        } else {
            ++Table[p][axis.value(a.Answer)];
        }
    }

    for (int p = 0; p < n; ++p)
        for (int c = 0; c < n; ++c)
            if (p != c && Table[p][c] > 0)
                Confusions.append({Axis[p], Axis[c], AxisSounds[p], AxisSounds[c], Table[p][c]});
    std::stable_sort(Confusions.begin(), Confusions.end(),
                     [](const ConfusionCount &a, const ConfusionCount &b) { return a.Count > b.Count; });
}

QString TestTally::InWords(const ConfusionCount &c, const QString &sKind)
{
    const bool typed = sKind == TestAnswerRecord::kWordList;
    const QString verb = typed ? QStringLiteral("wrote") : QStringLiteral("chose");
    const QString times = c.Count == 1 ? QStringLiteral("once")
        : c.Count == 2                ? QStringLiteral("twice")
                                      : QStringLiteral("%1 times").arg(c.Count);
    if (typed && c.Chosen.isEmpty())
        return QStringLiteral("you left out %1 %2").arg(c.Played, times);
    return QStringLiteral("you heard %1 and %2 %3 %4").arg(c.Played, verb, c.Chosen, times);
}

// Each typed word is judged again as the verification judged it: brackets,
// slashes and extra blanks are no part of it, g is ɡ; the symbols of the word
// are tallied from the alignment, so a word one symbol off is one confusion.
void TestTally::TallyTyped(const QVector<TestAnswerRecord> &answers)
{
    Typed = true;
    QHash<QString, int> row; // word -> index in Symbols
    QVector<QVector<int>> times;
    QStringList heard, written;
    QHash<QString, QString> sounds;         // symbol -> a word it was heard in
    QHash<QPair<QString, QString>, int> pairs; // (heard, written or "" for left out)
    QHash<QPair<QString, QString>, QString> pairSounds;
    auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    for (const TestAnswerRecord &a : answers) {
        const QString word = TranscriptionAlignment::Prepared(a.Item);
        if (word.isEmpty())
            continue;
        auto it = row.constFind(word);
        if (it == row.constEnd()) {
            it = row.insert(word, int(Symbols.size()));
            Symbols.append(SymbolTally{word, a.ItemSound});
            times.append(QVector<int>());
        }
        const TranscriptionAlignment judged(word, a.Answer);
        SymbolTally &s = Symbols[*it];
        ++s.Asked;
        ++WordsAsked;
        if (judged.Exact()) {
            ++s.Right;
            ++WordsRight;
        } else {
            ++s.Wrong;
        }
        times[*it].append(a.ResponseMs);
        for (const AlignedSymbol &x : judged.Symbols()) {
            const QString h = blank(x.correct) ? QString() : TranscriptionAlignment::ComparedForm(x.correct);
            const QString w = blank(x.typed) ? QString() : TranscriptionAlignment::ComparedForm(x.typed);
            if (h.isEmpty())
                continue; // an extra symbol or blank: nothing heard was mistaken
            ++SymbolsAsked;
            if (h == w)
                ++SymbolsRight;
            if (!heard.contains(h))
                heard << h;
            if (!w.isEmpty() && !written.contains(w))
                written << w;
            if (!sounds.contains(h))
                sounds.insert(h, a.ItemSound);
            const QPair<QString, QString> key{h, w};
            if (!pairs.contains(key))
                pairSounds.insert(key, a.ItemSound);
            ++pairs[key];
        }
    }
    for (int i = 0; i < Symbols.size(); ++i)
        Symbols[i].MedianMs = Median(times[i]);

    heard.sort();
    written.sort();
    Axis = heard;
    for (const QString &w : written)
        if (!Axis.contains(w))
            Axis << w;
    for (const QString &a : Axis)
        AxisSounds << sounds.value(a);
    const int n = int(Axis.size());
    Table = QVector<QVector<int>>(heard.size(), QVector<int>(n + 1, 0));
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
        const int p = int(Axis.indexOf(it.key().first));
        const int c = it.key().second.isEmpty() ? n : int(Axis.indexOf(it.key().second));
        Table[p][c] = it.value();
    }
    for (int p = 0; p < heard.size(); ++p)
        for (int c = 0; c <= n; ++c)
            if (p != c && Table[p][c] > 0) {
                const QString chosen = c < n ? Axis[c] : QString();
                Confusions.append({Axis[p], chosen, pairSounds.value({Axis[p], chosen}), QString(), Table[p][c]});
            }
    std::stable_sort(Confusions.begin(), Confusions.end(),
                     [](const ConfusionCount &a, const ConfusionCount &b) { return a.Count > b.Count; });
}
