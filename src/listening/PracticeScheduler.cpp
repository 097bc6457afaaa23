/*
 * Picks practice items. Every call scans the pool and up to kPairsPerChart confused pairs per
 * chart, sorts them into tiers and returns the first tier that has an item. choose() only reads
 * the ledger and the pick bookkeeping. next() commits a pick by stamping its pick number and
 * counting new picks. preview() runs the same loop on a copy that excludes each item it has
 * already shown. The ledger is held by reference and has to outlive the scheduler and its copies.
 */
#include "listening/PracticeScheduler.h"

#include <QStringList>

#include "listening/MemoryModel.h"
#include "listening/PracticeLedger.h"

PracticeScheduler::PracticeScheduler(const PracticeLedger &ledger, QVector<PracticeItem> pool)
    : m_ledger(ledger), m_pool(std::move(pool))
{
    // Gathers each chart's sounds so that only pairs with both sounds in the pool come back from
    // mostConfused.
    for (const PracticeItem &p : m_pool)
        if (p.kind == PracticeItem::Kind::Identify)
            m_poolSounds[p.source].insert(p.item);
}

QString PracticeScheduler::reasonText(Reason reason)
{
    switch (reason) {
    case Reason::Learning: return QStringLiteral("missed lately");
    case Reason::Due: return QStringLiteral("due for review");
    case Reason::Confused: return QStringLiteral("often confused");
    case Reason::New: return QStringLiteral("new");
    case Reason::Ahead: return QStringLiteral("review ahead");
    }
    return {};
}

bool PracticeScheduler::rested(const PracticeItem &item, int gap) const
{
    const auto it = m_lastPick.constFind(item);
    // An item never picked is rested. Otherwise it needs gap picks since its last one; picked at 5
    // with m_picks at 7, a gap of 2 gives 2 ≥ 2, so it is rested.
    return it == m_lastPick.constEnd() || m_picks - *it >= gap;
}

PracticeScheduler::Choice PracticeScheduler::choose(qint64 nowMs) const
{
    // The pool and, for each chart in it, the pairs its sounds are most confused in.
    QVector<PracticeItem> candidates;
    candidates.reserve(m_pool.size() + 8);
    QStringList charts;
    for (const PracticeItem &p : m_pool) {
        // An excluded item is dropped as a candidate, but its chart still counts for pairs.
        if (!m_excluded.contains(p))
            candidates.append(p);
        if (p.kind == PracticeItem::Kind::Identify && !charts.contains(p.source))
            charts << p.source;
    }
    QVector<PracticeItem> newPairs;
    for (const QString &chart : std::as_const(charts)) {
        const QSet<QString> inChart = m_poolSounds.value(chart);
        const auto inPool = [&](const QString &s) { return inChart.contains(s); };
        const QVector<ConfusedPair> pairs = m_ledger.mostConfused(chart, kConfusions, inPool, kPairsPerChart);
        for (qsizetype i = 0; i < pairs.size() && i < kPairsPerChart; ++i) {
            if (m_excluded.contains(pairs[i].pair))
                continue;
            // A pair with a record competes like any item; a pair never drilled is held back for
            // the Confused tier.
            if (m_ledger.find(pairs[i].pair))
                candidates.append(pairs[i].pair);
            else
                newPairs.append(pairs[i].pair);
        }
    }

    const PracticeItem *learning = nullptr, *learningTired = nullptr, *due = nullptr, *fresh = nullptr,
                       *ahead = nullptr;
    int learningCount = 0;
    int learningPick = 0, tiredPick = 0;
    double dueScore = -1, aheadScore = -1;
    for (const PracticeItem &c : std::as_const(candidates)) {
        const PracticeRecord *rec = m_ledger.find(c);
        // Only the first unasked sound or word in pool order becomes fresh; pairs never take this
        // path.
        if (!rec || rec->asked == 0) {
            if (!fresh && c.kind != PracticeItem::Kind::Discriminate)
                fresh = &c;
            continue;
        }
        const bool restedItem = rested(c, kGap);
        const int lastPick = m_lastPick.value(c, -1);
        // Learning needs kGap << streak picks between showings: 2 after a miss, 4 after one right
        // answer.
        if (rec->streak < kStreak && nowMs - rec->memory.lastMs < kLearningMs) {
            const bool ready = rested(c, kGap << rec->streak);
            ++learningCount;
            // Among ready learning items, the one picked longest ago wins; never picked counts as
            // -1, and ties keep the earlier candidate.
            if (ready && (!learning || lastPick < learningPick)) {
                learning = &c;
                learningPick = lastPick;
            } else if (!ready && restedItem && (!learningTired || lastPick < tiredPick)) {
                learningTired = &c;
                tiredPick = lastPick;
            }
            continue;
        }
        const double recall = MemoryModel::retrievability(rec->memory, nowMs);
        if (recall < MemoryModel::kDesiredRetention && restedItem) {
            // Example: recall 0.8 with a miss rate of 0.5 scores 0.2·(1+1) = 0.4.
            const double score = (1.0 - recall) * (1.0 + 2.0 * rec->missRate());
            if (score > dueScore) {
                dueScore = score;
                due = &c;
            }
        }
        // Ahead of time, the often missed first: a sound the learner keeps
        // mistaking is less known than its memory state says.
        const double weak = (1.0 - recall + 0.05) * (1.0 + 4.0 * rec->missRate());
        if (restedItem && weak > aheadScore) {
            aheadScore = weak;
            ahead = &c;
        }
    }
    if (learning)
        return {*learning, Reason::Learning};
    // With kNewEvery at 4, the first share opens at the fourth pick (m_picks 3) and the second
    // once m_picks reaches 7, after one new pick.
    if (fresh && learningCount < kMaxLearning && (m_newPicks + 1) * kNewEvery <= m_picks + 1)
        return {*fresh, Reason::New};
    if (due)
        return {*due, Reason::Due};
    // Only the first unmet pair is offered, taking charts in pool order and each chart's pairs
    // most confused first.
    if (!newPairs.isEmpty())
        return {newPairs.first(), Reason::Confused};
    if (fresh && learningCount < kMaxLearning)
        return {*fresh, Reason::New};
    if (learningTired)
        return {*learningTired, Reason::Learning};
    if (fresh)
        return {*fresh, Reason::New};
    if (ahead)
        return {*ahead, Reason::Ahead};
    // Everything was asked within the last few picks: the one asked longest ago.
    const PracticeItem *oldest = nullptr;
    int oldestPick = 0;
    // Reached when nothing is rested; this takes the smallest pick number, and an empty candidate
    // list gives an invalid choice.
    for (const PracticeItem &c : std::as_const(candidates)) {
        const int p = m_lastPick.value(c, -1);
        if (!oldest || p < oldestPick) {
            oldest = &c;
            oldestPick = p;
        }
    }
    return oldest ? Choice{*oldest, Reason::Ahead} : Choice{};
}

PracticeScheduler::Choice PracticeScheduler::next(qint64 nowMs)
{
    const Choice c = choose(nowMs);
    // Only a valid choice stamps a pick number, so m_picks counts valid picks.
    if (c.isValid())
        m_lastPick.insert(c.item, ++m_picks);
    if (c.reason == Reason::New)
        ++m_newPicks;
    return c;
}

QVector<PracticeScheduler::Choice> PracticeScheduler::preview(qint64 nowMs, int count) const
{
    // The copy shares the ledger reference; its picks and exclusions leave this scheduler
    // untouched.
    PracticeScheduler copy(*this);
    QVector<Choice> out;
    while (out.size() < count) {
        const Choice c = copy.choose(nowMs);
        if (!c.isValid())
            break;
        out.append(c);
        // Excluding each shown item keeps the entries distinct and ends the preview once every
        // candidate is used.
        copy.m_excluded.insert(c.item);
        copy.m_lastPick.insert(c.item, ++copy.m_picks);
        if (c.reason == Reason::New)
            ++copy.m_newPicks;
    }
    return out;
}
