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

ChartDescription Consonants()
{
    return *ChartDescription::Load(QStringLiteral(":/charts/consonants.chart"));
}

class TestRunTest : public ::testing::Test {
public:
    void SetUp() override
    {
        InitTestGroups();
        gbTestMode = false;
        StartOn(QStringLiteral("PlosCon"));
    }
    void TearDown() override
    {
        run.Stop();
        gbTestMode = false;
    }

    void StartOn(const QString &group, bool retest = false)
    {
        gsTestGroup = group;
        gaTestItems = gcolTestGroups.value(group);
        if (retest)
            gaTestResults[1] = gaTestResults[0];
        else
            gaTestResults = {QVector<int8_t>(gaTestItems.size(), 2), QVector<int8_t>(gaTestItems.size(), 2)};
        plays.clear();
        run.Start();
    }
    // What a chart window does on a click during a test.
    void Click(int cell)
    {
        if (cell == giTestItem) {
            chart.ShowMarkOver(QStringLiteral("lblSmile"), cell);
            RecordTestAnswer(1, cell);
            timer.start(TestRun::kPauseMs);
        } else {
            chart.ShowMarkOver(QStringLiteral("lblFrown"), cell);
            RecordTestAnswer(0, cell);
        }
    }
    int Position(int cell) const { return int(gaTestItems.indexOf(int16_t(cell))); }
    bool MarkShown(const char *mark) { return chart.Item(QString::fromLatin1(mark))->Visible; }
    SymbolLabel::Colours Colours(int cell) const { return chart.Cell(cell).ColourState; }

    ManualClock clock;
    ScopedClock scoped{&clock};
    ClockTimer timer;
    ChartModel chart{Consonants()};
    QStringList plays;
    QSet<QString> silent;
    QVector<TestAnswerRecord> records;
    TestRun run{&timer,
                {[this] { return &chart; }, [this](const QString &f) { plays << f; },
                 [this](const QString &f) { return !silent.contains(f); },
                 [this](const TestAnswerRecord &r) { records << r; }}};
};

TEST_F(TestRunTest, DoingNothingPlaysRevealsAndMovesOn)
{
    EXPECT_EQ(run.CurrentState(), State::Waiting);
    clock.Advance(4999);
    EXPECT_TRUE(plays.isEmpty()) << "the first item waits five seconds";
    clock.Advance(1);
    ASSERT_EQ(plays.size(), 1);
    const int first = giTestItem;
    EXPECT_EQ(plays[0], TestRun::SampleName(QStringLiteral("PlosCon"), first));
    EXPECT_EQ(run.CurrentState(), State::Answering);
    clock.Advance(5000);
    EXPECT_EQ(run.CurrentState(), State::Revealed);
    EXPECT_EQ(Colours(first), SymbolLabel::Colours::Custom);
    EXPECT_EQ(chart.Cell(first).BackColor, QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(gaTestResults[0][Position(first)], 0) << "missed";
    EXPECT_EQ(plays.size(), 1);
    clock.Advance(2000);
    EXPECT_EQ(run.CurrentState(), State::Answering);
    EXPECT_EQ(Colours(first), SymbolLabel::Colours::Normal) << "highlight gone";
    EXPECT_EQ(plays.size(), 2);
}

TEST_F(TestRunTest, RightClickSmilesAndTheNextItemFollowsTwoSecondsLater)
{
    clock.Advance(5000);
    clock.Advance(2000);
    Click(giTestItem);
    EXPECT_EQ(run.CurrentState(), State::Correct);
    EXPECT_TRUE(MarkShown("lblSmile"));
    EXPECT_EQ(gaTestResults[0][Position(giTestItem)], 1);
    clock.Advance(1999);
    EXPECT_EQ(plays.size(), 1);
    clock.Advance(1);
    EXPECT_EQ(plays.size(), 2);
    EXPECT_FALSE(MarkShown("lblSmile"));
    EXPECT_EQ(run.CurrentState(), State::Answering);
}

TEST_F(TestRunTest, WrongThenRightStillCountsWrong)
{
    clock.Advance(5000);
    const int item = giTestItem;
    const int other = item == 0 ? 1 : 0;
    Click(other);
    EXPECT_EQ(run.CurrentState(), State::Answering) << "the answer window keeps running";
    EXPECT_TRUE(MarkShown("lblFrown"));
    Click(item);
    EXPECT_EQ(run.CurrentState(), State::Correct);
    EXPECT_EQ(gaTestResults[0][Position(item)], 0);
    EXPECT_EQ(gaTestResults[0][Position(other)], 0) << "the confused item too";
    Click(other);
    EXPECT_TRUE(MarkShown("lblSmile")) << "a wrong click is ignored while the smile shows";
}

TEST_F(TestRunTest, RightClickWhileRevealedKeepsTheMiss)
{
    clock.Advance(10000);
    ASSERT_EQ(run.CurrentState(), State::Revealed);
    const int item = giTestItem;
    Click(item);
    EXPECT_EQ(run.CurrentState(), State::Correct);
    EXPECT_EQ(gaTestResults[0][Position(item)], 0);
}

TEST_F(TestRunTest, StopInEveryStateEndsTheCycle)
{
    const struct {
        State state;
        std::function<void(TestRunTest &)> reach;
    } cases[] = {
        {State::Waiting, [](TestRunTest &) {}},
        {State::Answering, [](TestRunTest &t) { t.clock.Advance(5000); }},
        {State::Correct, [](TestRunTest &t) { t.clock.Advance(5000); t.Click(giTestItem); }},
        {State::Revealed, [](TestRunTest &t) { t.clock.Advance(10000); }},
    };
    for (const auto &c : cases) {
        StartOn(QStringLiteral("PlosCon"));
        c.reach(*this);
        ASSERT_EQ(run.CurrentState(), c.state);
        const int item = giTestItem;
        run.Stop();
        EXPECT_EQ(run.CurrentState(), State::Idle);
        EXPECT_FALSE(gbTestMode);
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(Colours(item), SymbolLabel::Colours::Normal) << "no highlight left";
        EXPECT_FALSE(MarkShown("lblSmile"));
        const int played = int(plays.size());
        clock.Advance(60000);
        EXPECT_EQ(plays.size(), played) << "nothing plays after the stop";
    }
}

TEST_F(TestRunTest, RetestAsksOnlyWhatIsNotRight)
{
    // Run 1: answer every item that comes up right, except cell 3.
    clock.Advance(5000);
    for (int i = 0; i < 200; ++i) {
        if (giTestItem != 3) {
            Click(giTestItem);
            clock.Advance(2000);
        } else {
            clock.Advance(7000);
        }
    }
    run.Stop();
    EXPECT_FALSE(gbTestAllCorrect);
    EXPECT_EQ(gaTestResults[0][Position(3)], 2) << "the miss turned 2";

    StartOn(QStringLiteral("PlosCon"), true);
    QSet<int> asked;
    clock.Advance(5000);
    for (int i = 0; i < 40; ++i) {
        asked.insert(giTestItem);
        Click(giTestItem);
        clock.Advance(2000);
    }
    EXPECT_EQ(asked, QSet<int>{3});
    run.Stop();
    EXPECT_TRUE(gbTestAllCorrect);
}

TEST_F(TestRunTest, ItemsWithoutSoundAreNeverDrawn)
{
    run.Stop();
    silent = {TestRun::SampleName(QStringLiteral("PlosCon"), 0), TestRun::SampleName(QStringLiteral("PlosCon"), 12)};
    StartOn(QStringLiteral("PlosCon"));
    for (int i = 0; i < 100; ++i)
        clock.Advance(5000);
    EXPECT_FALSE(plays.isEmpty());
    for (const QString &f : silent)
        EXPECT_FALSE(plays.contains(f));
    EXPECT_EQ(plays.filter(QStringLiteral("Con-07A.wav")).isEmpty(), false) << "Con-07A.wav names cell 7";
}

TEST_F(TestRunTest, AShadedCellGetsItsOwnColoursBackAfterTheReveal)
{
    run.Stop();
    gsTestGroup = QStringLiteral("NonPulCon");
    gaTestItems = gcolTestGroups.value(gsTestGroup);
    const int p68 = Position(68);
    gaTestResults = {QVector<int8_t>(gaTestItems.size(), 1), QVector<int8_t>(gaTestItems.size(), 1)};
    gaTestResults[0][p68] = gaTestResults[1][p68] = 2;
    const QColor shade = chart.Cell(68).BackColor;
    ASSERT_EQ(Colours(68), SymbolLabel::Colours::Custom);
    for (bool stopWhileRevealed : {false, true}) {
        run.Start();
        clock.Advance(10000);
        ASSERT_EQ(giTestItem, 68);
        ASSERT_EQ(run.CurrentState(), State::Revealed);
        EXPECT_NE(chart.Cell(68).BackColor, shade);
        if (stopWhileRevealed)
            run.Stop();
        else
            clock.Advance(2000);
        EXPECT_EQ(Colours(68), SymbolLabel::Colours::Custom) << stopWhileRevealed;
        EXPECT_EQ(chart.Cell(68).BackColor, shade) << stopWhileRevealed;
        run.Stop();
    }
}

TEST_F(TestRunTest, EveryAnswerGoesToTheHistoryOnce)
{
    const auto symbol = [this](int cell) { return ChartModel::CellText(chart.Cell(cell)); };
    clock.Advance(5000);
    const int first = giTestItem;
    const int other = first == 0 ? 1 : 0;
    clock.Advance(1200);
    Click(other);
    clock.Advance(300);
    Click(first);
    Click(first); // a second click on the smile is no new answer
    clock.Advance(2000);
    const int missed = giTestItem;
    clock.Advance(5000); // no answer: revealed
    clock.Advance(2000); // the reveal ends, the next item plays
    const int third = giTestItem;
    const int wrong = third == 0 ? 1 : 0;
    clock.Advance(400);
    Click(wrong);
    clock.Advance(4600); // time runs out after the wrong click
    run.Stop();
    giTestItem = int16_t(third);
    gbTestItemPending = true;
    RecordTestAnswer(0, wrong); // after the stop nothing is recorded
    gbTestItemPending = false;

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
        EXPECT_EQ(r.Kind, TestAnswerRecord::kChart);
        EXPECT_EQ(r.Source, QStringLiteral("PlosCon"));
        EXPECT_EQ(r.Item, symbol(expected[i].item));
        EXPECT_EQ(r.ItemSound, TestRun::SampleName(QStringLiteral("PlosCon"), expected[i].item));
        EXPECT_EQ(r.Answer, expected[i].answer < 0 ? QString() : symbol(expected[i].answer));
        EXPECT_EQ(r.AnswerSound,
                  expected[i].answer < 0 ? QString() : TestRun::SampleName(QStringLiteral("PlosCon"), expected[i].answer));
        EXPECT_EQ(r.Correct, expected[i].correct);
        EXPECT_EQ(r.ResponseMs, expected[i].ms);
        EXPECT_EQ(r.Attempt, expected[i].attempt);
        EXPECT_EQ(r.RunStarted, records[0].RunStarted) << "one run";
        EXPECT_TRUE(r.Time.isValid());
    }
    EXPECT_FALSE(symbol(first).isEmpty());
}

TEST(TestRunSample, Names)
{
    EXPECT_EQ(TestRun::SampleName(QStringLiteral("PlosCon"), 7), QStringLiteral("Con-07A.wav"));
    EXPECT_EQ(TestRun::SampleName(QStringLiteral("BackVow"), 13), QStringLiteral("Vow-13W.wav"));
}

} // namespace
