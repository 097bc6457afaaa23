/*
 * Folds history answers, one at a time, into per-item records, per-chart confusion counts and
 * per-day tallies. itemOf() maps an answer to its practice item. add() counts a confusion for
 * every wrong sound answer, but it updates the memory state, counts and day tally only on first
 * tries. The local day's bounds are cached between calls, so answers in time order rarely
 * recompute dates.
 */
#include "listening/PracticeLedger.h"

#include <algorithm>

#include "listening/TestGroups.h"
#include "listening/TestHistory.h"

namespace {

// Joins the kind number and the source with the 0x1F separator; Identify for "Con" keys as "0",
// 0x1F, "Con".
QString dailyKey(PracticeItem::Kind kind, const QString &source)
{
    return QString::number(int(kind)) + QLatin1Char('\x1f') + source;
}

} // namespace

PracticeItem PracticeLedger::itemOf(const TestAnswerRecord &r)
{
    // Chart answers carry the test group; mapping it to its chart makes a sound heard in several
    // groups one item.
    if (r.kind == TestAnswerRecord::kChart)
        return PracticeItem::sound(testGroupChart(r.source), r.item);
    if (r.kind == TestAnswerRecord::kWordList)
        return PracticeItem::word(r.source, r.item);
    // Rebuilding through pair() puts "b|a" and "a|b" on the same key; a pair answer without '|'
    // falls through to an invalid item.
    if (r.kind == kDiscrimination && r.item.contains(QLatin1Char('|'))) {
        const PracticeItem p{PracticeItem::Kind::Discriminate, testGroupChart(r.source), r.item};
        return PracticeItem::pair(p.source, p.first(), p.second());
    }
    // add() ignores answers that give an invalid item.
    return {};
}

void PracticeLedger::add(const TestAnswerRecord &r)
{
    const PracticeItem item = itemOf(r);
    if (!item.isValid())
        return;
    ++m_answers;
    // Only a wrong identification with a different, non-empty answer counts, keyed by the
    // unordered pair; taking s for ʃ or ʃ for s both raise "s|ʃ".
    if (item.kind == PracticeItem::Kind::Identify && !r.correct && !r.answer.isEmpty() && r.answer != r.item)
        ++m_confusions[item.source][PracticeItem::pair(item.source, r.item, r.answer).item];
    if (r.attempt > 1)
        return; // the play was already answered at its first try
    PracticeRecord &rec = m_records[item];
    const qint64 at = r.time.toMSecsSinceEpoch();
    // A right answer reviews as Good and a wrong one as Again, at the answer's own time.
    rec.memory = MemoryModel::review(rec.memory, r.correct ? MemoryModel::Good : MemoryModel::Again, at);
    ++rec.asked;
    if (r.correct) {
        ++rec.right;
        ++rec.streak;
    } else {
        rec.streak = 0;
    }
    // The zero initial bounds make the first answer always compute its day.
    if (at < m_dayStartMs || at >= m_dayEndMs) {
        m_day = r.time.toLocalTime().date();
        m_dayStartMs = m_day.startOfDay().toMSecsSinceEpoch();
        m_dayEndMs = m_day.addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    DayTally &day = m_daily[dailyKey(item.kind, item.source)][m_day];
    ++day.asked;
    if (r.correct)
        ++day.right;
}

const PracticeRecord *PracticeLedger::find(const PracticeItem &item) const
{
    const auto it = m_records.constFind(item);
    // The pointer lasts only until a later add() inserts into the hash.
    return it == m_records.constEnd() ? nullptr : &*it;
}

int PracticeLedger::confusions(const QString &chart, const QString &a, const QString &b) const
{
    return m_confusions.value(chart).value(PracticeItem::pair(chart, a, b).item);
}

QVector<ConfusedPair> PracticeLedger::mostConfused(const QString &chart, int minCount,
                                                   const std::function<bool(const QString &)> &keep, int limit) const
{
    const auto before = [](const ConfusedPair &x, const ConfusedPair &y) {
        // Ties break on the pair key, so the result does not depend on hash order.
        return x.count != y.count ? x.count > y.count : x.pair.item < y.pair.item;
    };
    // The best few kept in order as the pairs go by: a long history has
    // thousands of pairs confused once or twice.
    QVector<ConfusedPair> out;
    const auto pairs = m_confusions.constFind(chart);
    if (pairs == m_confusions.constEnd() || limit <= 0)
        return out;
    for (auto it = pairs->cbegin(); it != pairs->cend(); ++it) {
        // Once the list is full, a lower count is skipped before keep runs; an equal count may
        // still displace the last entry by key order.
        if (it.value() < minCount || (out.size() >= limit && it.value() < out.last().count))
            continue;
        ConfusedPair c{{PracticeItem::Kind::Discriminate, chart, it.key()}, it.value()};
        if (keep && !(keep(c.pair.first()) && keep(c.pair.second())))
            continue;
        out.insert(std::upper_bound(out.begin(), out.end(), c, before), c);
        if (out.size() > limit)
            out.removeLast();
    }
    return out;
}

QMap<QDate, DayTally> PracticeLedger::daily(PracticeItem::Kind kind, const QString &source) const
{
    return m_daily.value(dailyKey(kind, source));
}
