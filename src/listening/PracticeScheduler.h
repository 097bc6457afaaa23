#pragma once
// Chooses the next practice item from what the ledger knows, in this order:
//
//   1. Learning: an item missed within the last hour (fewer than kStreak
//      right answers in a row since) comes back after other items, kGap of
//      them and twice as many after each right answer (expanding rehearsal).
//   -  New, on its share: one pick in kNewEvery may meet a new item (below),
//      so that reviews of hard items do not keep the rest of the set unmet.
//   2. Due: a known item whose recall has fallen below 90 % by the memory
//      model, the least likely to be recalled first (weighted up by how often
//      it was missed).
//   3. Confused: a pair of sounds of the pool that the learner took for each
//      other at least kConfusions times and has not drilled yet; once drilled
//      a pair is an item of its own, learning or due like the others.
//   4. New: the next unmet item of the pool, which comes in introduction
//      order, while fewer than kMaxLearning items are being learnt. An item
//      missed longer ago is due by its memory state like any other.
//   5. Otherwise the item least likely to be recalled now, weighted up by
//      how often it was missed (review ahead).
//
// The scheduler does not write the ledger; whoever records the answer adds
// it to the ledger before the next pick.
#include <QHash>
#include <QSet>
#include <QVector>

#include "listening/PracticeItem.h"

class PracticeLedger;

class PracticeScheduler {
public:
    static constexpr int kStreak = 2;
    static constexpr int kGap = 2;
    static constexpr int kMaxLearning = 4;
    static constexpr int kNewEvery = 4;
    static constexpr int kConfusions = 2;
    static constexpr int kPairsPerChart = 3;
    static constexpr qint64 kLearningMs = 3600 * 1000;

    enum class Reason { Learning, Due, Confused, New, Ahead };
    struct Choice {
        PracticeItem item;
        Reason reason = Reason::New;
        bool isValid() const { return item.isValid(); }
    };

    // pool: the sounds and words to practise, in introduction order.
    PracticeScheduler(const PracticeLedger &ledger, QVector<PracticeItem> pool);

    // Picks the next item at a moment; invalid with an empty pool.
    Choice next(qint64 nowMs);
    // The next few picks as they stand, without picking (what to practise next).
    QVector<Choice> preview(qint64 nowMs, int count) const;

    const QVector<PracticeItem> &pool() const { return m_pool; }
    static QString reasonText(Reason reason);

private:
    Choice choose(qint64 nowMs) const;
    bool rested(const PracticeItem &item, int gap) const;

    const PracticeLedger &m_ledger;
    QVector<PracticeItem> m_pool;
    QHash<QString, QSet<QString>> m_poolSounds; // the pool's sounds by chart, for the pairs
    QHash<PracticeItem, int> m_lastPick; // pick number
    int m_newPicks = 0;
    QSet<PracticeItem> m_excluded;       // already in a preview
    int m_picks = 0;
};
