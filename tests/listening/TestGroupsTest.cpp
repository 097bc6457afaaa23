// The eleven built-in groups: keys, counts, order, and that the subgroups
// split their "All" group exactly.
#include "listening/TestSession.h"
#include "listening/TestGroups.h"

#include <QSet>
#include <gtest/gtest.h>

// Counts below the span from first to last mean gaps: AllCon has 83 cells over 0..83, so one value
// is left out, and the vowel subgroups interleave.
TEST(TestGroups, TheElevenGroupsInOptionOrder)
{
    TestSession session;
    const struct {
        const char *key;
        int count;
        int first;
        int last;
    } rows[] = {
        {"AllCon", 83, 0, 83},   {"PlosCon", 13, 0, 12},  {"NTFCon", 12, 13, 24},
        {"FricCon", 24, 25, 48}, {"ApprCon", 9, 49, 57},  {"NonPulCon", 13, 58, 70},
        {"OtherCon", 12, 72, 83}, {"AllVow", 28, 0, 27},  {"FrontVow", 11, 0, 25},
        {"CentVow", 8, 2, 23},   {"BackVow", 9, 4, 27},
    };
    ASSERT_EQ(testGroupNames().size(), 11);
    for (int i = 0; i < 11; ++i) {
        const QString key = QString::fromLatin1(rows[i].key);
        EXPECT_EQ(testGroupNames()[i], key);
        const QVector<int16_t> cells = testGroups().value(key);
        EXPECT_EQ(cells.size(), rows[i].count) << rows[i].key;
        // An unknown key yields an empty vector, so this ends the case before first() and last()
        // are called on it.
        ASSERT_FALSE(cells.isEmpty()) << rows[i].key;
        EXPECT_EQ(cells.first(), rows[i].first) << rows[i].key;
        EXPECT_EQ(cells.last(), rows[i].last) << rows[i].key;
        // Sorted, repeat-free groups are what let the partition test below compare a sorted join
        // directly.
        EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()) && std::adjacent_find(cells.begin(), cells.end()) == cells.end())
            << rows[i].key << " ascending without repeats";
        EXPECT_FALSE(testGroupCaption(i).isEmpty());
    }
    // The ampersand marks the Qt shortcut letter, so captions are checked with it in place.
    EXPECT_EQ(testGroupCaption(0), QStringLiteral("All &Consonants"));
    EXPECT_EQ(testGroupCaption(5), QStringLiteral("Non P&ulmonic"));
    // A new session starts on the first group, layout 0, with allCorrect set.
    EXPECT_EQ(session.group, QStringLiteral("AllCon"));
    EXPECT_EQ(session.layout, 0);
    EXPECT_TRUE(session.allCorrect);
}

TEST(TestGroups, SubgroupsPartitionTheirAllGroup)
{
    const struct {
        const char *all;
        QStringList parts;
    } cases[] = {
        {"AllCon", {"PlosCon", "NTFCon", "FricCon", "ApprCon", "NonPulCon", "OtherCon"}},
        {"AllVow", {"FrontVow", "CentVow", "BackVow"}},
    };
    // Since each group is sorted without repeats, equality of the sorted join shows the parts
    // neither overlap nor miss a cell: 13+12+24+9+13+12 = 83 and 11+8+9 = 28.
    for (const auto &c : cases) {
        QVector<int16_t> joined;
        for (const QString &part : c.parts)
            joined += testGroups().value(part);
        std::sort(joined.begin(), joined.end());
        EXPECT_EQ(joined, testGroups().value(QString::fromLatin1(c.all))) << c.all;
    }
    // 71 is the one value in 0..83 left out, between NonPulCon's last cell 70 and OtherCon's first
    // cell 72.
    EXPECT_FALSE(testGroups().value(QStringLiteral("AllCon")).contains(71));
    // The vowel subgroups interleave rather than form ranges: BackVow starts at 4 though FrontVow
    // runs from 0 to 25.
    EXPECT_TRUE(testGroups().value(QStringLiteral("BackVow")).contains(4));
    EXPECT_TRUE(testGroups().value(QStringLiteral("CentVow")).contains(11));
    EXPECT_TRUE(testGroups().value(QStringLiteral("FrontVow")).contains(25));
}

// In a row 1 is right, 0 wrong and 2 not asked; tallying turns each 0 into 2, and allCorrect holds
// only when every counted item is 1, an empty playable list counting all items and an empty table
// counting as all right.
TEST(TallyTestResults, ClosesTheRun)
{
    TestSession session;
    const struct {
        const char *what;
        QVector<int8_t> row;
        QVector<bool> playable;
        QVector<int8_t> after;
        bool allCorrect;
    } cases[] = {
        {"all right", {1, 1, 1}, {}, {1, 1, 1}, true},
        {"one wrong", {1, 0, 1}, {}, {1, 2, 1}, false},
        {"one never asked", {1, 2, 1}, {}, {1, 2, 1}, false},
        {"wrong turns 2", {0, 0, 2}, {}, {2, 2, 2}, false},
        {"silent item left out", {1, 2, 1}, {true, false, true}, {1, 2, 1}, true},
        {"empty table", {}, {}, {}, true},
    };
    for (const auto &c : cases) {
        session.results = {c.row, QVector<int8_t>(c.row.size(), 2)};
        // Starting from the opposite value shows the tally writes allCorrect rather than leaving
        // it as it was.
        session.allCorrect = !c.allCorrect;
        session.tallyResults(c.playable);
        EXPECT_EQ(session.results[0], c.after) << c.what;
        EXPECT_EQ(session.allCorrect, c.allCorrect) << c.what;
    }
}
