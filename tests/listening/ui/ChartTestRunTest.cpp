// A whole chart test through the frame: Setup, Start, clicks on the chart on
// the manual clock, the menus and toolbar during the test, and Stop.
#include "ListeningFixture.h"
#include "listening/ui/TestSetupDialog.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

namespace {

class ChartTest : public ListeningFixture {
protected:
    // Setup from the menu, choosing a group and pressing Start.
    void startFromMenu(int option)
    {
        // The dialog is modal, so trigger() below only returns once it closes; this zero-delay
        // timer is queued first and fires inside the dialog's own event loop, where it finds the
        // dialog as the active modal widget and presses the option and Start.
        QTimer::singleShot(0, [option] {
            auto *dlg = qobject_cast<TestSetupDialog *>(QApplication::activeModalWidget());
            // ASSERT_TRUE inside the lambda returns only from the lambda, not from the test.
            ASSERT_TRUE(dlg);
            QTest::mouseClick(dlg->option2[option], Qt::LeftButton);
            QTest::mouseClick(dlg->startButton, Qt::LeftButton);
        });
        frame->testSetupAction->trigger();
    }
    // The chart is found by the form name the session holds, so this is the test's window even
    // when another chart is the active one.
    ChartWindow *testWindow() { return dynamic_cast<ChartWindow *>(frame->findChildWindow(session().form)); }
};

TEST_F(ChartTest, APlosivesTestDrivenByClicks)
{
    startFromMenu(1);
    ASSERT_TRUE(session().running);
    ChartWindow *w = testWindow();
    ASSERT_TRUE(w) << "the chart was opened for the test";
    // Test mode: File, Window and Setup shut, Stop open; the toolbar offers Test alone, pressed.
    EXPECT_FALSE(frame->fileAction->isEnabled());
    EXPECT_FALSE(frame->windowAction->isEnabled());
    EXPECT_TRUE(frame->testAction->isEnabled());
    EXPECT_FALSE(frame->testSetupAction->isEnabled());
    EXPECT_TRUE(frame->testStopAction->isEnabled());
    EXPECT_TRUE(frame->isButtonDown(QStringLiteral("Test")));
    EXPECT_TRUE(frame->button(QStringLiteral("Test"))->isEnabled());
    EXPECT_FALSE(frame->button(QStringLiteral("PlayOnly"))->isEnabled());
    // Only the plosives answer.
    EXPECT_TRUE(w->canvas()->cell(5).enabled);
    EXPECT_FALSE(w->canvas()->cell(25).enabled);

    // Before the first item is drawn, a click is ignored and the first results row keeps the value
    // 2 in each of its 13 entries.
    click(w, 3); // before anything played: not an answer
    EXPECT_EQ(session().results[0], QVector<int8_t>(13, 2));
    // Five clock-seconds after Start the first item is drawn and handed to the fixture's play
    // hook, giving tested its one entry.
    clock.advance(5000);
    ASSERT_EQ(tested.size(), 1);
    const int first = session().item;
    // A click on the item asked marks it 1 in the first results row and shows the smile.
    click(w, first);
    EXPECT_TRUE(w->canvas()->item(QStringLiteral("lblSmile"))->visible);
    EXPECT_EQ(session().results[0][first], 1);
    clock.advance(2000);
    ASSERT_EQ(tested.size(), 2);
    const int second = session().item;
    // Clicks cell 0 unless that is the answer, then cell 1: with second == 0 the click goes to 1.
    const int wrong = second == 0 ? 1 : 0;
    click(w, wrong);
    EXPECT_TRUE(w->canvas()->item(QStringLiteral("lblFrown"))->visible);
    // Once the time for the wrong-answered item runs out, its right cell takes the Custom colour.
    clock.advance(5000);
    EXPECT_EQ(w->canvas()->cell(second).colourState, SymbolLabel::Colours::Custom) << "revealed";

    // Stop must end the run, stop timer2, close the chart it opened and give the menus and toolbar
    // back.
    frame->testStopAction->trigger();
    EXPECT_FALSE(session().running);
    EXPECT_FALSE(frame->timer2->isActive());
    EXPECT_FALSE(isOpen(QStringLiteral("frmDispCon"))) << "opened for the test, closed after it";
    EXPECT_FALSE(frame->isButtonDown(QStringLiteral("Test")));
    EXPECT_TRUE(frame->fileAction->isEnabled());
    EXPECT_TRUE(frame->testSetupAction->isEnabled());
    EXPECT_FALSE(frame->testStopAction->isEnabled());
    EXPECT_FALSE(session().allCorrect);
}

TEST_F(ChartTest, AChartOpenBeforeStaysOpenAndIsRestored)
{
    // The learner's own chart, opened before the test, with cell 30 selected.
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    click(w, 30);
    startFromMenu(3);
    ASSERT_EQ(testWindow(), w);
    EXPECT_EQ(w->canvas()->cell(30).colourState, SymbolLabel::Colours::Normal) << "no selection in a test";
    EXPECT_FALSE(w->canvas()->cell(0).enabled);
    clock.advance(5000);
    // Escape on the chart ends the test just as Stop does.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(session().running);
    ASSERT_TRUE(isOpen(QStringLiteral("frmDispCon")));
    // The chart stays open, and its state from before the test is back: selection on cell 0, every
    // cell enabled except 71, Play Only enabled again.
    EXPECT_EQ(w->currIndex(), 0);
    EXPECT_EQ(w->canvas()->cell(0).colourState, SymbolLabel::Colours::Selected);
    for (int i = 0; i < 84; ++i)
        EXPECT_EQ(w->canvas()->cell(i).enabled, i != 71) << i;
    EXPECT_TRUE(frame->button(QStringLiteral("PlayOnly"))->isEnabled());
}

TEST_F(ChartTest, MarksFollowTheTestWindowNotTheActiveOne)
{
    startFromMenu(1);
    ChartWindow *w = testWindow();
    ASSERT_TRUE(w);
    clock.advance(5000);
    const int item = session().item;
    // Another chart becomes the active window meanwhile.
    ChartWindow *other = open(QStringLiteral("frmDispVow"));
    ASSERT_TRUE(other);
    clock.advance(5000);
    // The reveal goes to the test's chart, w, though other is now the active window.
    EXPECT_EQ(w->canvas()->cell(item).colourState, SymbolLabel::Colours::Custom);
    frame->testStopAction->trigger();
    // Stop still closes the chart the test opened.
    EXPECT_FALSE(isOpen(QStringLiteral("frmDispCon")));
}

} // namespace
