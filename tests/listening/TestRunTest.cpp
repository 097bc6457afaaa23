// The chart test cycle walked on the manual clock: waiting, answering,
// correct, revealed, and stop in each of them.
#include "listening/TestRun.h"

#include "foundation/ClockTimer.h"
#include "foundation/ManualClock.h"
#include "foundation/ApplicationContext.h"
#include "charts/ChartModel.h"
#include "listening/TestSession.h"
#include "listening/TestHistory.h"
#include "listening/TestGroups.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using State = TestRun::State;

// Every fixture builds its chart model from this consonant chart description, loaded from the
// application's resources.
ChartDescription consonants()
{
    return *ChartDescription::load(QStringLiteral(":/charts/consonants.chart"));
}

// Members are constructed in declaration order, so the clock and its scope exist before the timer,
// and everything the run's callbacks capture exists before the run. With the manual clock in
// place, the timer fires only inside clock.advance, so each test sets time explicitly.
class TestRunTest : public ::testing::Test {
public:
    void SetUp() override
    {
        startOn(QStringLiteral("PlosCon"));
    }
    // Several tests stop the run themselves and then get a second stop here, so stop has to accept
    // a run that is already idle.
    void TearDown() override
    {
        run.stop();
    }

    // Fills the session for a group and starts the run. Result rows are indexed by item position,
    // not by cell, and each row starts at 2 for every item.
    void startOn(const QString &group, bool retest = false)
    {
        session.group = group;
        session.items = testGroups().value(group);
        // A retest keeps row 0, which is what the previous run left, and copies it into row 1. The
        // retest case shows that only items not at 1 are then drawn.
        if (retest)
            session.results[1] = session.results[0];
        else
            session.results = {QVector<int8_t>(session.items.size(), 2), QVector<int8_t>(session.items.size(), 2)};
        // Cleared before start, so the play counts refer to this run alone.
        plays.clear();
        run.start();
    }
    // What a chart window does on a click during a test.
    void click(int cell)
    {
        // A right click shows the smile, records 1 and restarts the shared timer with the pause
        // length. The tests then expect Correct at once and the next play 2000 ms later.
        if (cell == session.item) {
            chart.showMarkOver(QStringLiteral("lblSmile"), cell);
            session.recordAnswer(1, cell);
            timer.start(TestRun::kPauseMs);
        } else {
            // A wrong click records 0 and leaves the timer alone, so the answer window keeps
            // running.
            chart.showMarkOver(QStringLiteral("lblFrown"), cell);
            session.recordAnswer(0, cell);
        }
    }
    // Returns -1 for a cell outside the group.
    int position(int cell) const { return int(session.items.indexOf(int16_t(cell))); }
    bool markShown(const char *mark) { return chart.item(QString::fromLatin1(mark))->visible; }
    SymbolLabel::Colours colours(int cell) const { return chart.cell(cell).colourState; }

    ManualClock clock;
    ScopedClock scoped{&clock};
    ClockTimer timer;
    ChartModel chart{consonants()};
    QStringList plays;
    QSet<QString> silent;
    QVector<TestAnswerRecord> records;
    TestSession session;
    // The run gets the session, the timer and four callbacks: the chart to mark, a play sink, a
    // sound-exists check that is false for names in `silent`, and a sink for answer records.
    TestRun run{session, &timer,
                {[this] { return &chart; }, [this](const QString &f) { plays << f; },
                 [this](const QString &f) { return !silent.contains(f); },
                 [this](const TestAnswerRecord &r) { records << r; }}};
};

// Timeline: the item plays at exactly 5000 ms and is not played at 4999. After 5000 ms with no
// answer the item is revealed with a custom back colour and scored 0. After 2000 ms more the
// highlight is cleared and the next item plays.
TEST_F(TestRunTest, DoingNothingPlaysRevealsAndMovesOn)
{
    EXPECT_EQ(run.currentState(), State::Waiting);
    clock.advance(4999);
    EXPECT_TRUE(plays.isEmpty()) << "the first item waits five seconds";
    clock.advance(1);
    ASSERT_EQ(plays.size(), 1);
    const int first = session.item;
    EXPECT_EQ(plays[0], TestRun::sampleName(QStringLiteral("PlosCon"), first));
    EXPECT_EQ(run.currentState(), State::Answering);
    clock.advance(5000);
    EXPECT_EQ(run.currentState(), State::Revealed);
    EXPECT_EQ(colours(first), SymbolLabel::Colours::Custom);
    EXPECT_EQ(chart.cell(first).backColor, QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(session.results[0][position(first)], 0) << "missed";
    EXPECT_EQ(plays.size(), 1);
    clock.advance(2000);
    EXPECT_EQ(run.currentState(), State::Answering);
    EXPECT_EQ(colours(first), SymbolLabel::Colours::Normal) << "highlight gone";
    EXPECT_EQ(plays.size(), 2);
}

// The play comes at 5000 ms, and the click at 7000 ms still falls inside the 5000 ms answer
// window.
TEST_F(TestRunTest, RightClickSmilesAndTheNextItemFollowsTwoSecondsLater)
{
    clock.advance(5000);
    clock.advance(2000);
    click(session.item);
    EXPECT_EQ(run.currentState(), State::Correct);
    EXPECT_TRUE(markShown("lblSmile"));
    EXPECT_EQ(session.results[0][position(session.item)], 1);
    clock.advance(1999);
    EXPECT_EQ(plays.size(), 1);
    clock.advance(1);
    EXPECT_EQ(plays.size(), 2);
    EXPECT_FALSE(markShown("lblSmile"));
    EXPECT_EQ(run.currentState(), State::Answering);
}

TEST_F(TestRunTest, WrongThenRightStillCountsWrong)
{
    clock.advance(5000);
    const int item = session.item;
    // Any cell other than the played one works as the wrong answer.
    const int other = item == 0 ? 1 : 0;
    click(other);
    EXPECT_EQ(run.currentState(), State::Answering) << "the answer window keeps running";
    EXPECT_TRUE(markShown("lblFrown"));
    click(item);
    EXPECT_EQ(run.currentState(), State::Correct);
    EXPECT_EQ(session.results[0][position(item)], 0);
    // The results start at 2, so the 0 here comes from the wrong click on `other`.
    EXPECT_EQ(session.results[0][position(other)], 0) << "the confused item too";
    click(other);
    EXPECT_TRUE(markShown("lblSmile")) << "a wrong click is ignored while the smile shows";
}

TEST_F(TestRunTest, RightClickWhileRevealedKeepsTheMiss)
{
    // 5000 ms wait plus the 5000 ms answer window reaches the reveal.
    clock.advance(10000);
    ASSERT_EQ(run.currentState(), State::Revealed);
    const int item = session.item;
    click(item);
    EXPECT_EQ(run.currentState(), State::Correct);
    EXPECT_EQ(session.results[0][position(item)], 0);
}

// Each case restarts the run and drives it into one state before stopping. The 60000 ms advance
// afterwards proves that no timer is left to play anything.
TEST_F(TestRunTest, StopInEveryStateEndsTheCycle)
{
    const struct {
        State state;
        std::function<void(TestRunTest &)> reach;
    } cases[] = {
        {State::Waiting, [](TestRunTest &) {}},
        {State::Answering, [](TestRunTest &t) { t.clock.advance(5000); }},
        {State::Correct, [](TestRunTest &t) { t.clock.advance(5000); t.click(t.session.item); }},
        {State::Revealed, [](TestRunTest &t) { t.clock.advance(10000); }},
    };
    for (const auto &c : cases) {
        startOn(QStringLiteral("PlosCon"));
        c.reach(*this);
        ASSERT_EQ(run.currentState(), c.state);
        const int item = session.item;
        run.stop();
        EXPECT_EQ(run.currentState(), State::Idle);
        EXPECT_FALSE(session.running);
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(colours(item), SymbolLabel::Colours::Normal) << "no highlight left";
        EXPECT_FALSE(markShown("lblSmile"));
        const int played = int(plays.size());
        clock.advance(60000);
        EXPECT_EQ(plays.size(), played) << "nothing plays after the stop";
    }
}

// The first run scores every item right except cell 3, which is left to time out. The retest must
// then draw only cell 3.
TEST_F(TestRunTest, RetestAsksOnlyWhatIsNotRight)
{
    // Run 1: answer every item that comes up right, except cell 3.
    clock.advance(5000);
    for (int i = 0; i < 200; ++i) {
        if (session.item != 3) {
            click(session.item);
            clock.advance(2000);
        } else {
            // 7000 = the 5000 ms answer window plus the 2000 ms reveal.
            clock.advance(7000);
        }
    }
    run.stop();
    EXPECT_FALSE(session.allCorrect);
    // The miss was recorded as 0 during the run, yet row 0 holds 2 after the stop.
    EXPECT_EQ(session.results[0][position(3)], 2) << "the miss turned 2";

    startOn(QStringLiteral("PlosCon"), true);
    QSet<int> asked;
    clock.advance(5000);
    // Over 40 answered rounds, each item drawn is collected.
    for (int i = 0; i < 40; ++i) {
        asked.insert(session.item);
        click(session.item);
        clock.advance(2000);
    }
    EXPECT_EQ(asked, QSet<int>{3});
    run.stop();
    EXPECT_TRUE(session.allCorrect);
}

TEST_F(TestRunTest, ItemsWithoutSoundAreNeverDrawn)
{
    // The run is stopped before `silent` is set, so the restart draws with those two sounds
    // missing.
    run.stop();
    silent = {TestRun::sampleName(QStringLiteral("PlosCon"), 0), TestRun::sampleName(QStringLiteral("PlosCon"), 12)};
    startOn(QStringLiteral("PlosCon"));
    for (int i = 0; i < 100; ++i)
        clock.advance(5000);
    EXPECT_FALSE(plays.isEmpty());
    for (const QString &f : silent)
        EXPECT_FALSE(plays.contains(f));
    // Cell 7 keeps its sound, so it must still come up among the draws.
    EXPECT_EQ(plays.filter(QStringLiteral("Con-07A.wav")).isEmpty(), false) << "Con-07A.wav names cell 7";
}

TEST_F(TestRunTest, AShadedCellGetsItsOwnColoursBackAfterTheReveal)
{
    run.stop();
    session.group = QStringLiteral("NonPulCon");
    session.items = testGroups().value(session.group);
    const int p68 = position(68);
    // Every item is already right except cell 68, so each start draws 68.
    session.results = {QVector<int8_t>(session.items.size(), 1), QVector<int8_t>(session.items.size(), 1)};
    session.results[0][p68] = session.results[1][p68] = 2;
    // Cell 68 has a custom shade of its own before the test. The reveal must replace it and then
    // put it back.
    const QColor shade = chart.cell(68).backColor;
    ASSERT_EQ(colours(68), SymbolLabel::Colours::Custom);
    // The shade must be restored both when the reveal ends by its own timer and when the run is
    // stopped while revealed.
    for (bool stopWhileRevealed : {false, true}) {
        run.start();
        clock.advance(10000);
        ASSERT_EQ(session.item, 68);
        ASSERT_EQ(run.currentState(), State::Revealed);
        EXPECT_NE(chart.cell(68).backColor, shade);
        if (stopWhileRevealed)
            run.stop();
        else
            clock.advance(2000);
        EXPECT_EQ(colours(68), SymbolLabel::Colours::Custom) << stopWhileRevealed;
        EXPECT_EQ(chart.cell(68).backColor, shade) << stopWhileRevealed;
        run.stop();
    }
}

// Timeline of four records. The first item is answered wrong at 1200 ms and right at 1500 ms,
// which counts as attempt 2. The second item times out at 5000 ms with no answer. The third is
// answered wrong at 400 ms.
TEST_F(TestRunTest, EveryAnswerGoesToTheHistoryOnce)
{
    const auto symbol = [this](int cellValue) { return ChartModel::cellText(chart.cell(cellValue)); };
    clock.advance(5000);
    const int first = session.item;
    const int other = first == 0 ? 1 : 0;
    clock.advance(1200);
    click(other);
    clock.advance(300);
    click(first);
    // No record results; the expected table lists one right answer for `first`.
    click(first); // a second click on the smile is no new answer
    clock.advance(2000);
    const int missed = session.item;
    clock.advance(5000); // no answer: revealed
    clock.advance(2000); // the reveal ends, the next item plays
    const int third = session.item;
    const int wrong = third == 0 ? 1 : 0;
    clock.advance(400);
    click(wrong);
    // 400 + 4600 reaches the end of the 5000 ms window. The expected table has no miss for
    // `third`, so a timeout after a wrong answer adds no record.
    clock.advance(4600); // time runs out after the wrong click
    run.stop();
    // Item and pending flag are set by hand, so the stopped run is the only reason no record is
    // made.
    session.item = int16_t(third);
    session.itemPending = true;
    session.recordAnswer(0, wrong); // after the stop nothing is recorded
    session.itemPending = false;

    const struct {
        int item;
        int answer; // -1 none
        bool correct;
        int ms;
        int attempt;
    } expected[] = {
        {first, other, false, 1200, 1},
        {first, first, true, 1500, 2},
        {missed, -1, false, 5000, 1},
        {third, wrong, false, 400, 1},
    };
    ASSERT_EQ(records.size(), std::size(expected));
    for (int i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        const TestAnswerRecord &r = records[i];
        EXPECT_EQ(r.kind, TestAnswerRecord::kChart);
        EXPECT_EQ(r.source, QStringLiteral("PlosCon"));
        EXPECT_EQ(r.item, symbol(expected[i].item));
        EXPECT_EQ(r.itemSound, TestRun::sampleName(QStringLiteral("PlosCon"), expected[i].item));
        EXPECT_EQ(r.answer, expected[i].answer < 0 ? QString() : symbol(expected[i].answer));
        EXPECT_EQ(r.answerSound,
                  expected[i].answer < 0 ? QString() : TestRun::sampleName(QStringLiteral("PlosCon"), expected[i].answer));
        EXPECT_EQ(r.correct, expected[i].correct);
        EXPECT_EQ(r.responseMs, expected[i].ms);
        EXPECT_EQ(r.attempt, expected[i].attempt);
        // All records carry the start time of the first one, as they belong to a single run.
        EXPECT_EQ(r.runStarted, records[0].runStarted) << "one run";
        EXPECT_TRUE(r.time.isValid());
    }
    EXPECT_FALSE(symbol(first).isEmpty());
}

// The cell number is written with two digits, and the group decides the rest of the name.
TEST(TestRunSample, Names)
{
    EXPECT_EQ(TestRun::sampleName(QStringLiteral("PlosCon"), 7), QStringLiteral("Con-07A.wav"));
    EXPECT_EQ(TestRun::sampleName(QStringLiteral("BackVow"), 13), QStringLiteral("Vow-13W.wav"));
}

} // namespace
