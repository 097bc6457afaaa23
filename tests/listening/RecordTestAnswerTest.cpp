// Answers land in this run's row for the item asked and the cell confused
// with it; a wrong mark is never overwritten within the run.
#include "listening/TestSession.h"

#include <gtest/gtest.h>

namespace {

struct Answer {
    int item;
    int result;
    std::optional<int> clicked;
};

QVector<int8_t> recordAll(TestSession &session, const QVector<Answer> &answers)
{
    session.items = {3, 5, 8, 13};
    session.results = {QVector<int8_t>(4, 2), QVector<int8_t>(4, 2)};
    session.itemCorrect = false;
    for (const Answer &a : answers) {
        session.item = int16_t(a.item);
        session.recordAnswer(a.result, a.clicked);
    }
    return session.results[0];
}

} // namespace

TEST(RecordTestAnswer, MarksTheItemAndTheConfusedCell)
{
    TestSession session;
    const struct {
        const char *what;
        QVector<Answer> answers;
        QVector<int8_t> row;
    } cases[] = {
        {"right", {{5, 1, std::nullopt}}, {2, 1, 2, 2}},
        {"timed out", {{8, 0, std::nullopt}}, {2, 2, 0, 2}},
        {"wrong click on a group cell", {{5, 0, 13}}, {2, 0, 2, 0}},
        {"wrong click outside the group", {{5, 0, 40}}, {2, 0, 2, 2}},
        {"wrong then right stays wrong", {{5, 0, std::nullopt}, {5, 1, std::nullopt}}, {2, 0, 2, 2}},
        {"right then wrong turns wrong", {{5, 1, std::nullopt}, {5, 0, 3}}, {0, 0, 2, 2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordAll(session, c.answers), c.row) << c.what;
    // The previous run's row is left alone.
    EXPECT_EQ(session.results[1], QVector<int8_t>(4, 2));
}

TEST(RecordTestAnswer, ARightAnswerSetsTheCorrectFlag)
{
    TestSession session;
    recordAll(session, {{8, 0, std::nullopt}});
    EXPECT_FALSE(session.itemCorrect);
    recordAll(session, {{8, 1, std::nullopt}});
    EXPECT_TRUE(session.itemCorrect);
}
