#pragma once
// What the history says about each practice item, derived from the answers
// alone so that it can be made again at any time: the item's memory state,
// how often it was asked and answered right, the run of right answers since
// its last miss, which sounds were taken for which, and each day's tally.
//
// The history's kinds: "chart" answers are sounds (of the group's chart),
// "wordlist" answers words, "discrimination" answers pairs (the item is the
// pair "a|b"). Later tries at the same play count for the confusions but not
// for the memory: the play was answered at its first try.
#include <QDate>
#include <QHash>
#include <QMap>
#include <QVector>
#include <climits>
#include <functional>

#include "listening/MemoryModel.h"
#include "listening/PracticeItem.h"

struct TestAnswerRecord;

struct PracticeRecord {
    MemoryState memory;
    int asked = 0;  // first tries at a play
    int right = 0;
    int streak = 0; // right answers in a row since the last miss
    double missRate() const { return asked == 0 ? 0.0 : double(asked - right) / asked; }
};

struct DayTally {
    int asked = 0;
    int right = 0;
};

struct ConfusedPair {
    PracticeItem pair; // Kind::Discriminate
    int count = 0;     // wrong answers taking one for the other, both ways
};

class PracticeLedger {
public:
    static inline const QString kDiscrimination = QStringLiteral("discrimination");

    // The item a history answer is about; invalid for answers of other kinds.
    static PracticeItem itemOf(const TestAnswerRecord &r);

    // Takes answers in the order they were given.
    void add(const TestAnswerRecord &r);

    const PracticeRecord *find(const PracticeItem &item) const;
    const QHash<PracticeItem, PracticeRecord> &records() const { return m_records; }
    int answers() const { return m_answers; }

    // How often a sound of a chart was taken for the other, both ways.
    int confusions(const QString &chart, const QString &a, const QString &b) const;
    // The pairs of a chart most often confused, most first, at least minCount
    // each; only pairs whose both sounds pass keep (all when not given).
    QVector<ConfusedPair> mostConfused(const QString &chart, int minCount,
                                       const std::function<bool(const QString &)> &keep = {},
                                       int limit = INT_MAX) const;

    // First tries and right ones per day (local date) for a chart's sounds or a list's words.
    QMap<QDate, DayTally> daily(PracticeItem::Kind kind, const QString &source) const;

private:
    QHash<PracticeItem, PracticeRecord> m_records;
    QHash<QString, QHash<QString, int>> m_confusions; // by chart, then pair "a|b"
    QHash<QString, QMap<QDate, DayTally>> m_daily; // by kind and source
    int m_answers = 0;
    // The local day of the last answer added, and where it begins and ends
    // (local time is dear to work out for every answer).
    QDate m_day;
    qint64 m_dayStartMs = 0;
    qint64 m_dayEndMs = 0;
};
