#pragma once
// A small history worked through by hand, for the progress figures:
//   9 Oct 2025 (local time) 12:00 k right, 12:01 k taken for ɡ, 12:02 p right;
//  10 Oct 2025             12:00 k right, 12:01 k right, 12:02 d taken for t,
//                          12:03 t right.
// k: asked 4, right 3, right twice since its miss; all its answers fall
// within a day of the one before, so its stability is 3.173 (first right)
// x e^(w17 (w18 - 2)) (missed) x e^(w17 w18) twice (right) = 3.15062 days,
// due 3.15062 days after 10 Oct 12:01. Days: 9 Oct 2 of 3 right, 10 Oct 3 of 4.
#include <QDateTime>
#include <QVector>

#include "listening/TestHistory.h"

inline QDateTime practiceHistoryTime(int day, int minute)
{
    return QDateTime(QDate(2025, 10, day), QTime(12, minute)).toUTC();
}

inline QVector<TestAnswerRecord> handPracticeHistory()
{
    struct Row {
        int day, minute;
        const char *item, *answer;
    };
    const Row rows[] = {{9, 0, "k", "k"},  {9, 1, "k", "ɡ"},  {9, 2, "p", "p"}, {10, 0, "k", "k"},
                        {10, 1, "k", "k"}, {10, 2, "d", "t"}, {10, 3, "t", "t"}};
    QVector<TestAnswerRecord> out;
    for (const Row &row : rows) {
        TestAnswerRecord r;
        r.time = practiceHistoryTime(row.day, row.minute);
        r.runStarted = practiceHistoryTime(row.day, 0);
        r.kind = TestAnswerRecord::kChart;
        r.source = QStringLiteral("PlosCon");
        r.item = QString::fromUtf8(row.item);
        r.answer = QString::fromUtf8(row.answer);
        r.correct = r.item == r.answer;
        out.append(r);
    }
    return out;
}
