// The word list test's draws on a list of the test's own and the manual
// clock: Replay, Verify once per word, a different word each time, random
// categories, the bounded search for another category and the category with
// one word, and the answers kept for the history.
#include "foundation/ManualClock.h"
#include "listening/WordTestList.h"
#include "listening/WordTestRun.h"
#include "listening/TestSession.h"

#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace {

using Outcome = WordTestRun::Outcome;

// Categories of rows; a row plays when it has sound. Its transcription is
// "c<category>r<row>".
class FakeList : public WordTestList {
public:
    explicit FakeList(QVector<QVector<bool>> sound) : sound(std::move(sound)) {}

    QString listTitle() const override { return QStringLiteral("Fake"); }
    int categoryCount() const override { return int(sound.size()); }
    int shownCategory() const override { return shown; }
    void showCategory(int p) override
    {
        ++shows;
        shown = p;
        current = -1;
    }
    QString categoryName(int p) const override { return QStringLiteral("Category %1").arg(p); }
    int rowCount() const override { return shown > 0 ? int(sound[shown - 1].size()) : 0; }
    bool rowPlayable(int r) const override { return shown > 0 && sound[shown - 1].value(r); }
    QString transcription(int r) const override
    {
        return pitch + QStringLiteral("c%1r%2").arg(shown).arg(r);
    }
    QString soundFile(int r) const override { return QStringLiteral("/sounds/%1-%2.wav").arg(shown).arg(r); }
    void makeCurrent(int r) override { current = r; }
    void playCurrent() override { plays.push_back({shown, current, theClock().nowMs()}); }
    QStringList allTranscriptions() const override { return {}; }

    struct Play {
        int category, row;
        qint64 at;
        bool operator==(const Play &o) const { return category == o.category && row == o.row; }
    };
    QVector<QVector<bool>> sound;
    int shown = 1;
    int current = -1;
    int shows = 0;
    QString pitch; // a pitch line and CR LF before every transcription
    std::vector<Play> plays;
};

class WordTestRunTest : public ::testing::Test {
protected:
    // A new word played, as Next Word does.
    Outcome next(WordTestRun &run, int mode = 0)
    {
        const Outcome o = run.drawWord(mode);
        if (o == Outcome::Drawn || o == Outcome::DrawnFromSameCategory)
            run.playWord();
        return o;
    }
    ManualClock clock;
    ScopedClock useClock{&clock};
};

TEST_F(WordTestRunTest, ReplayPlaysTheWordAskedAgainFromItsCategory)
{
    FakeList list({{true, true, true}, {true, true}});
    WordTestRun run(list);
    run.begin();
    EXPECT_FALSE(run.canReplay()) << "nothing asked yet";
    ASSERT_EQ(next(run), Outcome::Drawn);
    ASSERT_EQ(list.plays.size(), 1u);
    const FakeList::Play asked = list.plays[0];
    EXPECT_EQ(run.askedRow(), asked.row);
    run.playWord();
    run.playWord();
    ASSERT_EQ(list.plays.size(), 3u);
    EXPECT_EQ(list.plays[1], asked);
    EXPECT_EQ(list.plays[2], asked);
    // The learner looks at another category meanwhile: Replay goes back.
    list.showCategory(2);
    run.playWord();
    EXPECT_EQ(list.plays.back(), asked);
    EXPECT_EQ(list.shown, 1);
}

TEST_F(WordTestRunTest, VerifyShowsTheTranscriptionOncePerWord)
{
    FakeList list({{true, true}});
    list.pitch = QStringLiteral("˥˩\r\n");
    WordTestRun run(list);
    run.begin();
    EXPECT_FALSE(run.verify(QStringLiteral("x"))) << "no word asked";
    for (int word = 0; word < 3; ++word) {
        next(run);
        const QString line = QStringLiteral("c1r%1").arg(run.askedRow());
        EXPECT_TRUE(run.canVerify());
        // The tone written after the word, before it, and left out.
        const QString typed[] = {line + QStringLiteral("˥˩"), QStringLiteral("˥˩") + line, line};
        const auto v = run.verify(typed[word]);
        ASSERT_TRUE(v);
        // Shown with its pitch line, and judged on both lines.
        EXPECT_EQ(v->correct, QStringLiteral("˥˩\r\n") + line);
        EXPECT_EQ(v->alignment.exact(), word < 2) << typed[word].toStdString();
        EXPECT_EQ(v->alignment.differences(), word < 2 ? 0 : 1);
        EXPECT_FALSE(run.canVerify());
        EXPECT_TRUE(run.canReplay());
        EXPECT_FALSE(run.verify(line)) << "a second Verify of the same word";
    }
}

TEST_F(WordTestRunTest, NextWordDrawsAnotherRowWhenTwoHaveSound)
{
    // Rows 1 and 3 have no sound.
    FakeList list({{true, false, true, false}});
    WordTestRun run(list);
    run.begin();
    QSet<int> rows;
    int previous = -1;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(next(run), Outcome::Drawn);
        const int row = list.plays.back().row;
        EXPECT_NE(row, previous) << "draw " << i;
        EXPECT_TRUE(row == 0 || row == 2) << row;
        previous = row;
        rows << row;
    }
    EXPECT_EQ(rows, (QSet<int>{0, 2}));
}

TEST_F(WordTestRunTest, DrawsWithinOneClockTickDiffer)
{
    // The clock stands still: a generator reseeded from it would repeat.
    FakeList list({{true, true, true, true, true}});
    WordTestRun run(list);
    std::map<int, int> counts;
    for (int i = 0; i < 5000; ++i) {
        run.begin(); // no previous word: every row may come
        run.drawWord(0);
        ++counts[run.askedRow()];
    }
    ASSERT_EQ(counts.size(), 5u);
    for (const auto &[row, n] : counts)
        EXPECT_NEAR(n, 1000, 150) << "row " << row; // uniform
}

TEST_F(WordTestRunTest, RandomModeMovesToAnotherCategoryEveryWord)
{
    // Category 3 has no sound and is never the one a word comes from.
    FakeList list({{true}, {true, true}, {false, false}, {true}, {true, true, true}});
    WordTestRun run(list);
    run.begin();
    QSet<int> categories;
    for (int i = 0; i < 200; ++i) {
        const int before = list.shown;
        ASSERT_EQ(next(run, 1), Outcome::Drawn) << i;
        const int now = list.plays.back().category;
        EXPECT_NE(now, before) << "word " << i;
        EXPECT_NE(now, 3);
        EXPECT_EQ(now, list.shown);
        categories << now;
        // At most every other category shown once to find one with sound.
        EXPECT_LE(list.shows, 4);
        list.shows = 0;
    }
    EXPECT_EQ(categories, (QSet<int>{1, 2, 4, 5}));
}

TEST_F(WordTestRunTest, RandomSearchEndsOnTheCategoryOnShowWhenNoOtherHasSound)
{
    FakeList list({{false}, {true, true}, {false, false}, {}});
    list.shown = 2;
    WordTestRun run(list);
    run.begin();
    for (int i = 0; i < 20; ++i) {
        list.shows = 0;
        ASSERT_EQ(next(run, 1), Outcome::DrawnFromSameCategory);
        EXPECT_EQ(list.plays.back().category, 2);
        EXPECT_EQ(list.shown, 2);
        // Each other category once, then back.
        EXPECT_EQ(list.shows, 4);
    }
    // Nothing anywhere: the search ends too, and nothing plays.
    list.sound[1] = {false, false};
    list.shows = 0;
    const size_t played = list.plays.size();
    EXPECT_EQ(run.drawWord(1), Outcome::NoSoundInList);
    EXPECT_EQ(list.plays.size(), played);
    EXPECT_EQ(list.shows, 4);
    EXPECT_FALSE(run.canReplay());
    EXPECT_FALSE(run.canVerify());
}

TEST_F(WordTestRunTest, ACategoryWithOneWordWithSoundPlaysItAgain)
{
    FakeList list({{false, false, true, false}, {true, true}});
    WordTestRun run(list);
    run.begin();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(next(run), Outcome::Drawn);
        EXPECT_EQ(list.plays.back().row, 2);
    }
    // The word just asked is not kept from another category.
    list.showCategory(2);
    list.sound[1] = {false, false, true};
    ASSERT_EQ(next(run), Outcome::Drawn);
    EXPECT_EQ(list.plays.back(), (FakeList::Play{2, 2, 0}));
}

TEST_F(WordTestRunTest, LearnersCategoryWithoutSoundPlaysNothing)
{
    FakeList list({{true, true}, {false}, {}});
    WordTestRun run(list);
    run.begin();
    next(run);
    ASSERT_TRUE(run.canVerify());
    for (int category : {2, 3}) {
        list.showCategory(category);
        const size_t played = list.plays.size();
        EXPECT_EQ(run.drawWord(0), Outcome::NoSoundInCategory);
        EXPECT_EQ(list.plays.size(), played);
        // The grid shows another category: the earlier word is not replayed or revealed.
        EXPECT_FALSE(run.canReplay());
        EXPECT_FALSE(run.canVerify());
        EXPECT_EQ(list.shown, category) << "the learner's choice stays on show";
    }
}

TEST_F(WordTestRunTest, KeepScoreRecordsEachVerifiedWord)
{
    FakeList list({{true, true}});
    list.pitch = QStringLiteral("˥\r\n");
    WordTestRun run(list);
    std::vector<TestAnswerRecord> kept;
    run.setScoreSink([&](const TestAnswerRecord &a) { kept.push_back(a); });
    run.begin();
    next(run);
    run.verify(QStringLiteral("anything"));
    EXPECT_TRUE(kept.empty()) << "not asked to keep score";

    run.setKeepScore(true);
    clock.advance(1000);
    next(run);
    const int row = run.askedRow();
    clock.advance(2500);
    run.verify(QStringLiteral(" [˥c1r%1] ").arg(row)); // the tone written first, in brackets
    next(run);
    clock.advance(800);
    run.verify(QStringLiteral("c1rX"));
    run.verify(QStringLiteral("again")); // once per word
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].kind, TestAnswerRecord::kWordList);
    // What was judged: both lines of the word, the tone after it, and what
    // was typed tidied likewise.
    EXPECT_EQ(kept[0].item, QStringLiteral("c1r%1˥").arg(row));
    EXPECT_EQ(kept[0].answer, QStringLiteral("c1r%1˥").arg(row));
    EXPECT_TRUE(kept[0].correct);
    EXPECT_EQ(kept[0].responseMs, 2500);
    EXPECT_EQ(kept[0].source, QStringLiteral("Fake"));
    EXPECT_EQ(kept[0].itemSound, QStringLiteral("/sounds/1-%1.wav").arg(row));
    EXPECT_EQ(kept[0].attempt, 1);
    EXPECT_FALSE(kept[1].correct);
    EXPECT_EQ(kept[1].answer, QStringLiteral("c1rX"));
    EXPECT_EQ(kept[1].responseMs, 800);
    EXPECT_EQ(kept[0].runStarted, kept[1].runStarted);
}

} // namespace
