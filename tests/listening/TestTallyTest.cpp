// What the history says about the learner: counts and median times per
// symbol, the played x chosen table and the confusions most frequent first.
#include "listening/TestTally.h"

#include <gtest/gtest.h>

namespace {

// An answer to a play of item (its sound names its cell); answer "" is a miss.
TestAnswerRecord A(const char *item, int cell, const char *answer, int ms, int attempt = 1)
{
    TestAnswerRecord r;
    r.Kind = TestAnswerRecord::kChart;
    r.Source = QStringLiteral("FricCon");
    r.Item = QString::fromUtf8(item);
    r.ItemSound = QStringLiteral("Con-%1A.wav").arg(cell, 2, 10, QLatin1Char('0'));
    r.Answer = QString::fromUtf8(answer);
    r.AnswerSound = r.Answer.isEmpty() ? QString() : QStringLiteral("Con-%1.wav").arg(answer);
    r.Correct = r.Answer == r.Item;
    r.ResponseMs = ms;
    r.Attempt = attempt;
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
        {"one right", {A("ɸ", 25, "ɸ", 1400)}, {{"ɸ", 1, 1, 0, 1400}}},
        {"wrong then right counts wrong, timed by the first answer",
         {A("ɸ", 25, "f", 900), A("ɸ", 25, "ɸ", 2500, 2)}, {{"ɸ", 1, 0, 1, 900}}},
        {"a miss has no time", {A("β", 26, "", 5000)}, {{"β", 1, 0, 1, -1}}},
        {"median of an odd count", {A("f", 27, "f", 3000), A("f", 27, "f", 1000), A("f", 27, "v", 2000)},
         {{"f", 3, 2, 1, 2000}}},
        {"median of an even count, misses left out",
         {A("f", 27, "f", 4000), A("f", 27, "f", 1000), A("f", 27, "", 5000), A("f", 27, "f", 3000),
          A("f", 27, "f", 2000)},
         {{"f", 5, 4, 1, 2500}}},
        {"in the order of the cells, not of the answers",
         {A("v", 28, "v", 100), A("ɸ", 25, "ɸ", 200), A("v", 28, "", 5000)},
         {{"ɸ", 1, 1, 0, 200}, {"v", 2, 1, 1, 100}}},
        {"a later try alone asks nothing", {A("θ", 29, "θ", 600, 2)}, {{"θ", 0, 0, 0, -1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TestTally t(c.answers);
        ASSERT_EQ(t.Symbols.size(), c.rows.size());
        for (int i = 0; i < t.Symbols.size(); ++i) {
            const SymbolTally &s = t.Symbols[i];
            EXPECT_EQ(s.Item, QString::fromUtf8(c.rows[i].item));
            EXPECT_EQ(s.Asked, c.rows[i].asked) << c.rows[i].item;
            EXPECT_EQ(s.Right, c.rows[i].right) << c.rows[i].item;
            EXPECT_EQ(s.Wrong, c.rows[i].wrong) << c.rows[i].item;
            EXPECT_EQ(s.MedianMs, c.rows[i].medianMs) << c.rows[i].item;
        }
    }
}

TEST(TestTally, PlayedByChosenTableAndTheConfusionsInOrder)
{
    QVector<TestAnswerRecord> answers;
    for (int i = 0; i < 4; ++i)
        answers << A("ɸ", 25, "f", 800) << A("ɸ", 25, "ɸ", 900, 2);
    answers << A("β", 26, "v", 700) << A("β", 26, "v", 600) << A("β", 26, "", 5000);
    answers << A("ɸ", 25, "θ", 1000) << A("f", 27, "f", 500);
    const TestTally t(answers);

    // Played items first (cell order), then items only ever chosen.
    EXPECT_EQ(t.Axis, (QStringList{"ɸ", "β", "f", "v", "θ"}));
    const QVector<QVector<int>> table = {
        //  ɸ  β  f  v  θ  none
        {4, 0, 4, 0, 1, 0}, // ɸ
        {0, 0, 0, 2, 0, 1}, // β
        {0, 0, 1, 0, 0, 0}, // f
        {0, 0, 0, 0, 0, 0}, // v
        {0, 0, 0, 0, 0, 0}, // θ
    };
    EXPECT_EQ(t.Table, table);

    QStringList words;
    for (const ConfusionCount &c : t.Confusions)
        words << TestTally::InWords(c);
    EXPECT_EQ(words, (QStringList{"you heard ɸ and chose f 4 times", "you heard β and chose v twice",
                                  "you heard ɸ and chose θ once"}));
    // What plays them again: an item's own sound, else that of the clicked cell.
    ASSERT_EQ(t.Confusions.size(), 3);
    EXPECT_EQ(t.Confusions[0].PlayedSound, QStringLiteral("Con-25A.wav"));
    EXPECT_EQ(t.Confusions[0].ChosenSound, QStringLiteral("Con-27A.wav"));
    EXPECT_EQ(t.Confusions[2].ChosenSound, QStringLiteral("Con-θ.wav"));
}

TEST(TestTally, TypedAnswersAreWritten)
{
    ConfusionCount c{QStringLiteral("pʊt"), QStringLiteral("pʌt"), {}, {}, 3};
    EXPECT_EQ(TestTally::InWords(c, TestAnswerRecord::kWordList), QStringLiteral("you heard pʊt and wrote pʌt 3 times"));
}

} // namespace

namespace {

TestAnswerRecord Typed(const char *word, const char *typed, int ms)
{
    TestAnswerRecord r;
    r.Kind = TestAnswerRecord::kWordList;
    r.Source = QStringLiteral("Sample");
    r.Item = QString::fromUtf8(word);
    r.ItemSound = r.Item + QStringLiteral(".wav");
    r.Answer = QString::fromUtf8(typed);
    r.ResponseMs = ms;
    return r;
}

// Typed words are judged as the verification judges them: brackets,
// slashes, blanks and the keyboard's g are no mistakes, and a word one
// symbol off is one confusion of symbols, not of words.
TEST(TestTally, TypedWordsAreTalliedAsJudged)
{
    const TestTally t({Typed("ɡʊd", "[gʊd]", 1000), Typed("pɪn", " /pɪn/ ", 2000), Typed("ma pa", "ma  pa", 1500),
                       Typed("pɪn", "pin", 3000), Typed("pʰɪt", "pit", 2500)});
    EXPECT_TRUE(t.Typed);
    EXPECT_EQ(t.WordsAsked, 5);
    EXPECT_EQ(t.WordsRight, 3);
    EXPECT_EQ(t.SymbolsAsked, 3 + 3 + 4 + 3 + 4) << "the blank between words is no symbol";
    EXPECT_EQ(t.SymbolsRight, 3 + 3 + 4 + 2 + 2);

    const QVector<Row> rows{{"ɡʊd", 1, 1, 0, 1000}, {"ma pa", 1, 1, 0, 1500}, {"pɪn", 2, 1, 1, 2500}, {"pʰɪt", 1, 0, 1, 2500}};
    ASSERT_EQ(t.Symbols.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QStringList found;
        for (const SymbolTally &s : t.Symbols)
            found << s.Item;
        const qsizetype at = found.indexOf(QString::fromUtf8(rows[i].item));
        ASSERT_GE(at, 0) << rows[i].item;
        const SymbolTally &s = t.Symbols[at];
        EXPECT_EQ(s.Asked, rows[i].asked) << rows[i].item;
        EXPECT_EQ(s.Right, rows[i].right) << rows[i].item;
        EXPECT_EQ(s.Wrong, rows[i].wrong) << rows[i].item;
        EXPECT_EQ(s.MedianMs, rows[i].medianMs) << rows[i].item;
    }

    QStringList words;
    for (const ConfusionCount &c : t.Confusions)
        words << TestTally::InWords(c, TestAnswerRecord::kWordList);
    EXPECT_EQ(words, (QStringList{"you heard ɪ and wrote i twice", "you left out ʰ once"}));
    EXPECT_TRUE(t.Axis.contains(QStringLiteral("ɡ")));
    EXPECT_FALSE(t.Axis.contains(QStringLiteral("g"))) << "the keyboard's g is the IPA's";
    EXPECT_FALSE(t.Axis.contains(QStringLiteral(" ")));
    EXPECT_FALSE(t.Axis.contains(QStringLiteral("[")));
    // Heard symbols are the rows; the diagonal counts symbols written right.
    const qsizetype ih = t.Axis.indexOf(QStringLiteral("ɪ")), ii = t.Axis.indexOf(QStringLiteral("i"));
    ASSERT_GE(ih, 0);
    ASSERT_GE(ii, 0);
    EXPECT_EQ(t.Table[ih][ih], 1);
    EXPECT_EQ(t.Table[ih][ii], 2);
    const qsizetype ia = t.Axis.indexOf(QStringLiteral("ʰ"));
    EXPECT_EQ(t.Table[ia][t.Axis.size()], 1) << "left out";
}

} // namespace
