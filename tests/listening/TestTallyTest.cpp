// What the history says about the learner: counts and median times per
// symbol, the played x chosen table and the confusions most frequent first;
// the same figures from the answers in hand and from a history file that
// kept them, counted by its database.
#include "listening/TestTally.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The tally of the answers as given, and as counted by a history that kept
// them (one run, a second apart).
std::vector<std::pair<const char *, TestTally>> bothWays(QVector<TestAnswerRecord> answers)
{
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    for (int i = 0; i < answers.size(); ++i) {
        answers[i].runStarted = start;
        answers[i].time = start.addSecs(i);
    }
    QTemporaryDir dir;
    TestHistory history(dir.filePath(QStringLiteral("TestHistory.sqlite")));
    for (const TestAnswerRecord &r : answers)
        EXPECT_TRUE(history.append(r)) << history.lastError().toStdString();
    const QString kind = answers.isEmpty() ? TestAnswerRecord::kChart : answers.first().kind;
    const QString source = answers.isEmpty() ? QStringLiteral("FricCon") : answers.first().source;
    return {{"the answers in hand", TestTally(answers)},
            {"counted by the history", TestTally::fromHistory(history, kind, source)}};
}

// An answer to a play of item (its sound names its cell); answer "" is a miss.
TestAnswerRecord a(const char *item, int cell, const char *answer, int ms, int attempt = 1)
{
    TestAnswerRecord r;
    r.kind = TestAnswerRecord::kChart;
    r.source = QStringLiteral("FricCon");
    r.item = QString::fromUtf8(item);
    r.itemSound = QStringLiteral("Con-%1A.wav").arg(cell, 2, 10, QLatin1Char('0'));
    r.answer = QString::fromUtf8(answer);
    r.answerSound = r.answer.isEmpty() ? QString() : QStringLiteral("Con-%1.wav").arg(answer);
    r.correct = r.answer == r.item;
    r.responseMs = ms;
    r.attempt = attempt;
    return r;
}

struct Row {
    const char *item;
    int asked, right, wrong, medianMs;
};

TEST(TestTally, PerSymbolCounts)
{
    const struct {
        const char *what;
        QVector<TestAnswerRecord> answers;
        QVector<Row> rows;
    } cases[] = {
        {"nothing yet", {}, {}},
        {"one right", {a("ɸ", 25, "ɸ", 1400)}, {{"ɸ", 1, 1, 0, 1400}}},
        {"wrong then right counts wrong, timed by the first answer",
         {a("ɸ", 25, "f", 900), a("ɸ", 25, "ɸ", 2500, 2)}, {{"ɸ", 1, 0, 1, 900}}},
        {"a miss has no time", {a("β", 26, "", 5000)}, {{"β", 1, 0, 1, -1}}},
        {"median of an odd count", {a("f", 27, "f", 3000), a("f", 27, "f", 1000), a("f", 27, "v", 2000)},
         {{"f", 3, 2, 1, 2000}}},
        {"median of an even count, misses left out",
         {a("f", 27, "f", 4000), a("f", 27, "f", 1000), a("f", 27, "", 5000), a("f", 27, "f", 3000),
          a("f", 27, "f", 2000)},
         {{"f", 5, 4, 1, 2500}}},
        {"in the order of the cells, not of the answers",
         {a("v", 28, "v", 100), a("ɸ", 25, "ɸ", 200), a("v", 28, "", 5000)},
         {{"ɸ", 1, 1, 0, 200}, {"v", 2, 1, 1, 100}}},
        {"a later try alone asks nothing", {a("θ", 29, "θ", 600, 2)}, {{"θ", 0, 0, 0, -1}}},
    };
    for (const auto &c : cases)
        for (const auto &[how, t] : bothWays(c.answers)) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(how);
            ASSERT_EQ(t.symbols.size(), c.rows.size());
            for (int i = 0; i < t.symbols.size(); ++i) {
                const SymbolTally &s = t.symbols[i];
                EXPECT_EQ(s.item, QString::fromUtf8(c.rows[i].item));
                EXPECT_EQ(s.asked, c.rows[i].asked) << c.rows[i].item;
                EXPECT_EQ(s.right, c.rows[i].right) << c.rows[i].item;
                EXPECT_EQ(s.wrong, c.rows[i].wrong) << c.rows[i].item;
                EXPECT_EQ(s.medianMs, c.rows[i].medianMs) << c.rows[i].item;
            }
            EXPECT_EQ(t.answers(), c.answers.size());
        }
}

TEST(TestTally, PlayedByChosenTableAndTheConfusionsInOrder)
{
    QVector<TestAnswerRecord> answers;
    for (int i = 0; i < 4; ++i)
        answers << a("ɸ", 25, "f", 800) << a("ɸ", 25, "ɸ", 900, 2);
    answers << a("β", 26, "v", 700) << a("β", 26, "v", 600) << a("β", 26, "", 5000);
    answers << a("ɸ", 25, "θ", 1000) << a("f", 27, "f", 500);
    for (const auto &[how, t] : bothWays(answers)) {
        SCOPED_TRACE(how);

        // Played items first (cell order), then items only ever chosen.
        EXPECT_EQ(t.axis, (QStringList{"ɸ", "β", "f", "v", "θ"}));
        const QVector<QVector<int>> table = {
            //  ɸ  β  f  v  θ  none
            {4, 0, 4, 0, 1, 0}, // ɸ
            {0, 0, 0, 2, 0, 1}, // β
            {0, 0, 1, 0, 0, 0}, // f
            {0, 0, 0, 0, 0, 0}, // v
            {0, 0, 0, 0, 0, 0}, // θ
        };
        EXPECT_EQ(t.table, table);

        QStringList words;
        for (const ConfusionCount &c : t.confusions)
            words << TestTally::inWords(c);
        EXPECT_EQ(words, (QStringList{"you heard ɸ and chose f 4 times", "you heard β and chose v twice",
                                      "you heard ɸ and chose θ once"}));
        // What plays them again: an item's own sound, else that of the clicked cell.
        ASSERT_EQ(t.confusions.size(), 3);
        EXPECT_EQ(t.confusions[0].playedSound, QStringLiteral("Con-25A.wav"));
        EXPECT_EQ(t.confusions[0].chosenSound, QStringLiteral("Con-27A.wav"));
        EXPECT_EQ(t.confusions[2].chosenSound, QStringLiteral("Con-θ.wav"));
    }
}

TEST(TestTally, TypedAnswersAreWritten)
{
    ConfusionCount c{QStringLiteral("pʊt"), QStringLiteral("pʌt"), {}, {}, 3};
    EXPECT_EQ(TestTally::inWords(c, TestAnswerRecord::kWordList), QStringLiteral("you heard pʊt and wrote pʌt 3 times"));
}

} // namespace

namespace {

TestAnswerRecord typed(const char *word, const char *typedItem, int ms)
{
    TestAnswerRecord r;
    r.kind = TestAnswerRecord::kWordList;
    r.source = QStringLiteral("Sample");
    r.item = QString::fromUtf8(word);
    r.itemSound = r.item + QStringLiteral(".wav");
    r.answer = QString::fromUtf8(typedItem);
    r.responseMs = ms;
    return r;
}

// Typed words are judged as the verification judges them: brackets,
// slashes, blanks and the keyboard's g are no mistakes, and a word one
// symbol off is one confusion of symbols, not of words.
TEST(TestTally, TypedWordsAreTalliedAsJudged)
{
    for (const auto &[how, t] :
         bothWays({typed("ɡʊd", "[gʊd]", 1000), typed("pɪn", " /pɪn/ ", 2000), typed("ma pa", "ma  pa", 1500),
                   typed("pɪn", "pin", 3000), typed("pʰɪt", "pit", 2500)})) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(t.typed);
        EXPECT_EQ(t.wordsAsked, 5);
        EXPECT_EQ(t.wordsRight, 3);
        EXPECT_EQ(t.symbolsAsked, 3 + 3 + 4 + 3 + 4) << "the blank between words is no symbol";
        EXPECT_EQ(t.symbolsRight, 3 + 3 + 4 + 2 + 2);

        const QVector<Row> rows{{"ɡʊd", 1, 1, 0, 1000}, {"ma pa", 1, 1, 0, 1500}, {"pɪn", 2, 1, 1, 2500}, {"pʰɪt", 1, 0, 1, 2500}};
        ASSERT_EQ(t.symbols.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QStringList found;
            for (const SymbolTally &s : t.symbols)
                found << s.item;
            const qsizetype at = found.indexOf(QString::fromUtf8(rows[i].item));
            ASSERT_GE(at, 0) << rows[i].item;
            const SymbolTally &s = t.symbols[at];
            EXPECT_EQ(s.asked, rows[i].asked) << rows[i].item;
            EXPECT_EQ(s.right, rows[i].right) << rows[i].item;
            EXPECT_EQ(s.wrong, rows[i].wrong) << rows[i].item;
            EXPECT_EQ(s.medianMs, rows[i].medianMs) << rows[i].item;
        }

        QStringList words;
        for (const ConfusionCount &c : t.confusions)
            words << TestTally::inWords(c, TestAnswerRecord::kWordList);
        EXPECT_EQ(words, (QStringList{"you heard ɪ and wrote i twice", "you left out ʰ once"}));
        EXPECT_TRUE(t.axis.contains(QStringLiteral("ɡ")));
        EXPECT_FALSE(t.axis.contains(QStringLiteral("g"))) << "the keyboard's g is the IPA's";
        EXPECT_FALSE(t.axis.contains(QStringLiteral(" ")));
        EXPECT_FALSE(t.axis.contains(QStringLiteral("[")));
        // Heard symbols are the rows; the diagonal counts symbols written right.
        const qsizetype ih = t.axis.indexOf(QStringLiteral("ɪ")), ii = t.axis.indexOf(QStringLiteral("i"));
        ASSERT_GE(ih, 0);
        ASSERT_GE(ii, 0);
        EXPECT_EQ(t.table[ih][ih], 1);
        EXPECT_EQ(t.table[ih][ii], 2);
        const qsizetype ia = t.axis.indexOf(QStringLiteral("ʰ"));
        EXPECT_EQ(t.table[ia][t.axis.size()], 1) << "left out";
    }
}

// A word listed twice in different dress ("pɪn", "/pɪn/") is one word,
// asked three times and timed by all three answers together.
TEST(TestTally, AWordWrittenTwoWaysIsOneWordTimedTogether)
{
    for (const auto &[how, t] :
         bothWays({typed("pɪn", "pɪn", 1000), typed("/pɪn/", "pɪn", 3000), typed("pɪn", "pin", 2000)})) {
        SCOPED_TRACE(how);
        ASSERT_EQ(t.symbols.size(), 1);
        EXPECT_EQ(t.symbols[0].item, QStringLiteral("pɪn"));
        EXPECT_EQ(t.symbols[0].asked, 3);
        EXPECT_EQ(t.symbols[0].right, 2);
        EXPECT_EQ(t.symbols[0].medianMs, 2000) << "not the median of either spelling alone";
    }
}

} // namespace
