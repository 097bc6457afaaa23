// The progress figures against a history worked through by hand.
#include "PracticeHistory.h"
#include "listening/PracticeLedger.h"
#include "listening/PracticeProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(PracticeProgress, FiguresMatchTheHandWorkedHistory)
{
    // The ledger is rebuilt from the seven hand-made answers; now is 10 Oct 12:05 local time.
    PracticeLedger ledger;
    for (const TestAnswerRecord &r : handPracticeHistory())
        ledger.add(r);
    const qint64 now = practiceHistoryTime(10, 5).toMSecsSinceEpoch();
    const QVector<SymbolProgress> rows = PracticeProgress::symbols(ledger, PracticeSession::sounds({QStringLiteral("PlosCon")}), now);
    // One row for each of the PlosCon group's sounds, answered or not.
    ASSERT_EQ(rows.size(), 13);
    QHash<QString, SymbolProgress> by;
    for (const SymbolProgress &s : rows)
        by.insert(s.symbol, s);

    const SymbolProgress k = by.value(QStringLiteral("k"));
    EXPECT_EQ(k.asked, 4);
    EXPECT_EQ(k.right, 3);
    EXPECT_EQ(k.state, QStringLiteral("known"));
    // The due moment is k's last answer, 10 Oct 12:01, plus its stability of 3.150625 days in
    // milliseconds; a minute either way is accepted.
    const qint64 due = practiceHistoryTime(10, 1).toMSecsSinceEpoch() + qint64(3.150625 * 86400000);
    EXPECT_NEAR(double(k.due.toMSecsSinceEpoch()), double(due), 60000.0);
    EXPECT_GT(k.recall, 0.99);
    EXPECT_EQ(by.value(QStringLiteral("p")).state, QStringLiteral("learning")) << "right once, not yet twice";
    EXPECT_EQ(by.value(QStringLiteral("d")).right, 0);
    EXPECT_EQ(by.value(QStringLiteral("q")).state, QStringLiteral("new"));
    EXPECT_FALSE(by.value(QStringLiteral("q")).due.isValid());
    // A week on, k has fallen due: recall (1 + 19/81 * t / S)^-0.5 with t = 7 days less 4 minutes.
    const SymbolProgress later = PracticeProgress::symbols(ledger, PracticeSession::sounds({QStringLiteral("PlosCon")}),
                                                           now + 7 * qint64(86400000))[0];
    // Row 0 must be k for this check, which the ASSERT holds.
    ASSERT_EQ(later.symbol, QStringLiteral("k"));
    EXPECT_EQ(later.state, QStringLiteral("due"));
    // t runs from 12:01 to 12:05 a week later, which is 7 days and 4 minutes, or 4/1440 of a day.
    EXPECT_NEAR(later.recall, std::pow(1 + 19.0 / 81 * (7 + 4.0 / 1440) / 3.150625, -0.5), 1e-4);

    // Per-day totals over the Con chart: two days with answers.
    const QVector<DayProgress> days = PracticeProgress::days(ledger, QStringLiteral("Con"));
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].day, QDate(2025, 10, 9));
    EXPECT_EQ(days[0].asked, 3);
    EXPECT_EQ(days[0].right, 2);
    EXPECT_EQ(days[1].asked, 4);
    EXPECT_EQ(days[1].right, 3);

    // The CSV gives rounded accuracy, 3 of 4 as 75 and 2 of 3 as 67, and the day lines follow the
    // symbol rows in the same text.
    const QList<QByteArray> lines = PracticeProgress::csv(rows, days).split('\n');
    EXPECT_EQ(lines[0], "chart,symbol,asked,right,accuracy %,recall now %,due,state");
    EXPECT_TRUE(lines[1].startsWith("Con,k,4,3,75,100,2025-10-13T")) << lines[1].constData();
    EXPECT_TRUE(lines[1].endsWith(",known"));
    EXPECT_TRUE(lines.contains("2025-10-09,3,2,67"));
    EXPECT_TRUE(lines.contains("2025-10-10,4,3,75"));
}

} // namespace
