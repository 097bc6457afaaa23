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
    void StartFromMenu(int option)
    {
        QTimer::singleShot(0, [option] {
            auto *dlg = qobject_cast<TestSetupDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            QTest::mouseClick(dlg->Option2[option], Qt::LeftButton);
            QTest::mouseClick(dlg->cmdStart, Qt::LeftButton);
        });
        frame->mnuTestSetup->trigger();
    }
    ChartWindow *TestWindow() { return dynamic_cast<ChartWindow *>(frame->FindChild(gsTestForm)); }
};

TEST_F(ChartTest, APlosivesTestDrivenByClicks)
{
    StartFromMenu(1);
    ASSERT_TRUE(gbTestMode);
    ChartWindow *w = TestWindow();
    ASSERT_TRUE(w) << "the chart was opened for the test";
    // Test mode: File, Window and Setup shut, Stop open; the toolbar offers Test alone, pressed.
    EXPECT_FALSE(frame->mnuFileAction->isEnabled());
    EXPECT_FALSE(frame->mnuWindowAction->isEnabled());
    EXPECT_TRUE(frame->mnuTestAction->isEnabled());
    EXPECT_FALSE(frame->mnuTestSetup->isEnabled());
    EXPECT_TRUE(frame->mnuTestStopAction->isEnabled());
    EXPECT_TRUE(frame->IsButtonDown(QStringLiteral("Test")));
    EXPECT_TRUE(frame->Button(QStringLiteral("Test"))->isEnabled());
    EXPECT_FALSE(frame->Button(QStringLiteral("PlayOnly"))->isEnabled());
    // Only the plosives answer.
    EXPECT_TRUE(w->Canvas()->Cell(5).Enabled);
    EXPECT_FALSE(w->Canvas()->Cell(25).Enabled);

    Click(w, 3); // before anything played: not an answer
    EXPECT_EQ(gaTestResults[0], QVector<int8_t>(13, 2));
    clock.Advance(5000);
    ASSERT_EQ(tested.size(), 1);
    const int first = giTestItem;
    Click(w, first);
    EXPECT_TRUE(w->Canvas()->Item(QStringLiteral("lblSmile"))->Visible);
    EXPECT_EQ(gaTestResults[0][first], 1);
    clock.Advance(2000);
    ASSERT_EQ(tested.size(), 2);
    const int second = giTestItem;
    const int wrong = second == 0 ? 1 : 0;
    Click(w, wrong);
    EXPECT_TRUE(w->Canvas()->Item(QStringLiteral("lblFrown"))->Visible);
    clock.Advance(5000);
    EXPECT_EQ(w->Canvas()->Cell(second).ColourState, SymbolLabel::Colours::Custom) << "revealed";

    frame->mnuTestStopAction->trigger();
    EXPECT_FALSE(gbTestMode);
    EXPECT_FALSE(frame->Timer2->isActive());
    EXPECT_FALSE(IsOpen(QStringLiteral("frmDispCon"))) << "opened for the test, closed after it";
    EXPECT_FALSE(frame->IsButtonDown(QStringLiteral("Test")));
    EXPECT_TRUE(frame->mnuFileAction->isEnabled());
    EXPECT_TRUE(frame->mnuTestSetup->isEnabled());
    EXPECT_FALSE(frame->mnuTestStopAction->isEnabled());
    EXPECT_FALSE(gbTestAllCorrect);
}

TEST_F(ChartTest, AChartOpenBeforeStaysOpenAndIsRestored)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    Click(w, 30);
    StartFromMenu(3);
    ASSERT_EQ(TestWindow(), w);
    EXPECT_EQ(w->Canvas()->Cell(30).ColourState, SymbolLabel::Colours::Normal) << "no selection in a test";
    EXPECT_FALSE(w->Canvas()->Cell(0).Enabled);
    clock.Advance(5000);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(gbTestMode);
    ASSERT_TRUE(IsOpen(QStringLiteral("frmDispCon")));
    EXPECT_EQ(w->CurrIndex(), 0);
    EXPECT_EQ(w->Canvas()->Cell(0).ColourState, SymbolLabel::Colours::Selected);
    for (int i = 0; i < 84; ++i)
        EXPECT_EQ(w->Canvas()->Cell(i).Enabled, i != 71) << i;
    EXPECT_TRUE(frame->Button(QStringLiteral("PlayOnly"))->isEnabled());
}

TEST_F(ChartTest, MarksFollowTheTestWindowNotTheActiveOne)
{
    StartFromMenu(1);
    ChartWindow *w = TestWindow();
    ASSERT_TRUE(w);
    clock.Advance(5000);
    const int item = giTestItem;
    // Another chart becomes the active window meanwhile.
    ChartWindow *other = Open(QStringLiteral("frmDispVow"));
    ASSERT_TRUE(other);
    clock.Advance(5000);
    EXPECT_EQ(w->Canvas()->Cell(item).ColourState, SymbolLabel::Colours::Custom);
    frame->mnuTestStopAction->trigger();
    EXPECT_FALSE(IsOpen(QStringLiteral("frmDispCon")));
}

} // namespace
