#include "listening/TestTally.h"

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
    const QString verb = sKind == TestAnswerRecord::kWordList ? QStringLiteral("wrote") : QStringLiteral("chose");
    const QString times = c.Count == 1 ? QStringLiteral("once")
        : c.Count == 2                ? QStringLiteral("twice")
                                      : QStringLiteral("%1 times").arg(c.Count);
    return QStringLiteral("you heard %1 and %2 %3 %4").arg(c.Played, verb, c.Chosen, times);
}
