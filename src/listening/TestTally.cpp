/*
 * Turns answer records into a TestTally. countsOf groups the records by item, answer, first try
 * and correctness, and gathers a median time per item. The private constructor then hands these
 * grouped counts to tallyChosen for chart clicks or to tallyTyped for typed words. fromHistory
 * gets the same grouped counts and medians from TestHistory instead of from the records, so both
 * paths share the tally code.
 */
#include "listening/TestTally.h"

#include "listening/TranscriptionAlignment.h"

#include <QHash>
#include <QPair>
#include <algorithm>
#include <numeric>

namespace {

// Median of the times, or -1 when there are none; the copy is reordered in place. An even count
// averages the two middle values, truncated: {4,1,3,2} puts 3 at mid 2, the largest of the lower
// half is 2, giving (2+3)/2 = 2. The sum is taken in qint64 so two large times cannot overflow.
int median(QVector<int> v)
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

bool isTyped(const QString &kind) { return kind == TestAnswerRecord::kWordList; }

TestHistory::Timed timedFor(bool typed)
{
    return typed ? TestHistory::Timed::Every : TestHistory::Timed::FirstAnswersGiven;
}

// Typed answers time every record. Chart answers time only first tries that clicked a cell, so
// misses and later clicks leave the median alone.
bool isTimed(const TestAnswerRecord &a, TestHistory::Timed timed)
{
    return timed == TestHistory::Timed::Every || (a.attempt <= 1 && !a.answer.isEmpty());
}

// The answers counted as the history counts them.
AnswerCounts countsOf(const QVector<TestAnswerRecord> &answers, TestHistory::Timed timed)
{
    AnswerCounts c;
    c.answers = int(answers.size());
    if (answers.isEmpty())
        return c;
    // First and last follow the order of the records, not a comparison of their times.
    c.first = answers.first().time;
    c.last = answers.last().time;
    QHash<QPair<QPair<QString, QString>, int>, int> group; // (item, answer), first try and right -> index
    QHash<QString, QVector<int>> times;
    for (const TestAnswerRecord &a : answers) {
        const bool firstTry = a.attempt <= 1;
        // The last part of the key packs first try and correctness into one number: a right first
        // try is 3 and a wrong later attempt 0, so the four cases group apart.
        const QPair<QPair<QString, QString>, int> key{{a.item, a.answer}, (firstTry ? 2 : 0) + (a.correct ? 1 : 0)};
        auto it = group.constFind(key);
        if (it == group.constEnd()) {
            // Groups keep the order in which their key first appears.
            it = group.insert(key, int(c.groups.size()));
            c.groups.append(AnswerGroup{a.item, a.answer, a.itemSound, a.answerSound, firstTry, a.correct, 0});
        }
        ++c.groups[*it].count;
        if (isTimed(a, timed))
            times[a.item].append(a.responseMs);
    }
    for (auto it = times.begin(); it != times.end(); ++it)
        c.medianMs.insert(it.key(), median(it.value()));
    return c;
}

} // namespace

// Whether the answers are typed is read from the first record's kind alone. The median lambda
// holds the records by reference and is called only while this constructor runs.
TestTally::TestTally(const QVector<TestAnswerRecord> &answers)
    : TestTally(countsOf(answers, timedFor(!answers.isEmpty() && isTyped(answers.first().kind))),
                !answers.isEmpty() && isTyped(answers.first().kind), [&answers](const QStringList &items) {
                    QVector<int> times;
                    for (const TestAnswerRecord &a : answers)
                        if (items.contains(a.item))
                            times.append(a.responseMs);
                    return median(times);
                })
{
}

TestTally TestTally::fromHistory(TestHistory &history, const QString &kind, const QString &source, const QDateTime &run)
{
    const bool typed = isTyped(kind);
    return TestTally(history.counts(kind, source, run, timedFor(typed)), typed, [&](const QStringList &items) {
        return history.medianMs(kind, source, run, timedFor(typed), items);
    });
}

TestTally::TestTally(const AnswerCounts &counts, bool typedAnswers, const MedianOf &medianOf)
{
    m_answers = counts.answers;
    m_first = counts.first;
    m_last = counts.last;
    // With no answers, only the count and the times are set; symbols, axis and table stay empty.
    if (counts.answers == 0)
        return;
    if (typedAnswers)
        tallyTyped(counts, medianOf);
    else
        tallyChosen(counts);
}

void TestTally::tallyChosen(const AnswerCounts &counts)
{
    QHash<QString, int> row; // item -> index in Symbols
    for (const AnswerGroup &g : counts.groups) {
        if (g.item.isEmpty())
            continue;
        auto it = row.constFind(g.item);
        if (it == row.constEnd()) {
            it = row.insert(g.item, int(symbols.size()));
            symbols.append(SymbolTally{g.item, g.itemSound});
        }
        // Only first tries feed asked, right and wrong; later clicks reach only the table below.
        if (!g.firstTry)
            continue;
        SymbolTally &s = symbols[*it];
        s.asked += g.count;
        (g.correct ? s.right : s.wrong) += g.count;
    }
    for (SymbolTally &s : symbols)
        s.medianMs = counts.medianMs.value(s.item, -1);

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
    // Next comes each chosen item that was never played, in the order its group first appeared.
    // The rows of these items stay all zero.
    for (const AnswerGroup &g : counts.groups)
        if (!g.answer.isEmpty() && !axisText.contains(g.answer)) {
            axisText.insert(g.answer, int(axis.size()));
            axis << g.answer;
            sounds.insert(g.answer, g.answerSound);
        }
    for (const QString &a : axis)
        axisSounds << sounds.value(a);
    const int n = int(axis.size());
    table = QVector<QVector<int>>(n, QVector<int>(n + 1, 0));
    for (const AnswerGroup &g : counts.groups) {
        if (g.item.isEmpty())
            continue;
        const int p = axisText.value(g.item);
        // A miss lands in the extra column n, and only first-try misses are counted there.
        if (g.answer.isEmpty()) {
            if (g.firstTry)
                table[p][n] += g.count;
        } else {
            // Every answered group counts here, later clicks included, so a row can sum to more
            // than asked.
            table[p][axisText.value(g.answer)] += g.count;
        }
    }

    // The miss column stays out of the chart confusions.
    for (int p = 0; p < n; ++p)
        for (int c = 0; c < n; ++c)
            if (p != c && table[p][c] > 0)
                confusions.append({axis[p], axis[c], axisSounds[p], axisSounds[c], table[p][c]});
    // Ties keep the row-major order of the table.
    std::stable_sort(confusions.begin(), confusions.end(),
                     [](const ConfusionCount &a, const ConfusionCount &b) { return a.count > b.count; });
}

QString TestTally::inWords(const ConfusionCount &c, const QString &kind)
{
    const bool typed = kind == TestAnswerRecord::kWordList;
    const QString verb = typed ? QStringLiteral("wrote") : QStringLiteral("chose");
    // For example, a count of 3 reads "3 times".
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
void TestTally::tallyTyped(const AnswerCounts &counts, const MedianOf &medianOf)
{
    typed = true;
    QHash<QString, int> row; // word -> index in Symbols
    QVector<QStringList> itemsOf; // the items written as each word
    QStringList heard, written;
    QHash<QString, QString> sounds;         // symbol -> a word it was heard in
    QHash<QPair<QString, QString>, int> pairs; // (heard, written or "" for left out)
    QHash<QPair<QString, QString>, QString> pairSounds;
    auto blank = [](const QString &s) { return s.trimmed().isEmpty(); };
    for (const AnswerGroup &a : counts.groups) {
        // Items that read alike once prepared share a row; itemsOf keeps their raw spellings for
        // the median.
        const QString word = TranscriptionAlignment::prepared(a.item);
        if (word.isEmpty())
            continue;
        auto it = row.constFind(word);
        if (it == row.constEnd()) {
            it = row.insert(word, int(symbols.size()));
            symbols.append(SymbolTally{word, a.itemSound});
            itemsOf.append(QStringList());
        }
        if (!itemsOf[*it].contains(a.item))
            itemsOf[*it] << a.item;
        const TranscriptionAlignment judged(word, a.answer);
        SymbolTally &s = symbols[*it];
        s.asked += a.count;
        wordsAsked += a.count;
        // Unlike chart answers, each typed answer counts toward asked, right and wrong, whatever
        // its attempt.
        if (judged.exact()) {
            s.right += a.count;
            wordsRight += a.count;
        } else {
            s.wrong += a.count;
        }
        for (const AlignedSymbol &x : judged.symbols()) {
            const QString h = blank(x.correct) ? QString() : TranscriptionAlignment::comparedForm(x.correct);
            const QString w = blank(x.typed) ? QString() : TranscriptionAlignment::comparedForm(x.typed);
            if (h.isEmpty())
                continue; // an extra symbol or blank: nothing heard was mistaken
            symbolsAsked += a.count;
            // A symbol left out has an empty w, so it counts as asked but not as right.
            if (h == w)
                symbolsRight += a.count;
            if (!heard.contains(h))
                heard << h;
            if (!w.isEmpty() && !written.contains(w))
                written << w;
            if (!sounds.contains(h))
                sounds.insert(h, a.itemSound);
            const QPair<QString, QString> key{h, w};
            // The sound kept for a pair comes from the first word it appeared in.
            if (!pairs.contains(key))
                pairSounds.insert(key, a.itemSound);
            pairs[key] += a.count;
        }
    }
    for (int i = 0; i < symbols.size(); ++i)
        symbols[i].medianMs = itemsOf[i].size() == 1 ? counts.medianMs.value(itemsOf[i][0], -1) : medianOf(itemsOf[i]);

    heard.sort();
    written.sort();
    // Sorted heard symbols come first, then written symbols never heard; those get an empty sound,
    // since sounds holds only heard ones.
    axis = heard;
    for (const QString &w : written)
        if (!axis.contains(w))
            axis << w;
    for (const QString &a : axis)
        axisSounds << sounds.value(a);
    const int n = int(axis.size());
    // Only heard symbols get rows, so row p and axis entry p name the same symbol and p != c skips
    // the diagonal.
    table = QVector<QVector<int>>(heard.size(), QVector<int>(n + 1, 0));
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it) {
        const int p = int(axis.indexOf(it.key().first));
        const int c = it.key().second.isEmpty() ? n : int(axis.indexOf(it.key().second));
        // Each key of pairs is unique, so plain assignment sets each cell once.
        table[p][c] = it.value();
    }
    for (int p = 0; p < heard.size(); ++p)
        for (int c = 0; c <= n; ++c)
            if (p != c && table[p][c] > 0) {
                const QString chosen = c < n ? axis[c] : QString();
                // Unlike chart tallies, left-out symbols (column n) are confusions too, with an
                // empty chosen and no chosen sound.
                confusions.append({axis[p], chosen, pairSounds.value({axis[p], chosen}), QString(), table[p][c]});
            }
    std::stable_sort(confusions.begin(), confusions.end(),
                     [](const ConfusionCount &a, const ConfusionCount &b) { return a.count > b.count; });
}
