// The setup dialog: what it opens with, Retest and the vowel preselection,
// and what Start and Cancel leave behind.
#include "listening/ui/frmTestSetup.h"
#include "ListeningFixture.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class TestSetup : public ListeningFixture {};

TEST_F(TestSetup, OpensOnAllConsonantsWithTheFullChartAndNoRetest)
{
    // Built with no chart window as its first argument, so nothing is preselected from a chart.
    // Compare 585, where the vowel chart preselects AllVow.
    frmTestSetup dlg(nullptr, frame.get());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Test Setup"));
    EXPECT_TRUE(dlg.Option2[0]->isChecked());
    EXPECT_EQ(dlg.Option2[0]->text(), QStringLiteral("All &Consonants"));
    EXPECT_TRUE(dlg.Option1[0]->isChecked());
    EXPECT_FALSE(dlg.Option3->isEnabled());
    EXPECT_FALSE(dlg.mbRetest);
    EXPECT_EQ(dlg.msGroup, QStringLiteral("AllCon"));
    EXPECT_TRUE(dlg.cmdStart->isDefault());
    EXPECT_FALSE(dlg.WordListTabShown()) << "no catalogued list can be tested here";
    // Non-pulmonic has sounds for 8 of 13 cells: offered, and says so.
    EXPECT_TRUE(dlg.Option2[5]->isEnabled());
    EXPECT_EQ(dlg.Option2[5]->toolTip(), QStringLiteral("8 of 13 with sound"));
    EXPECT_TRUE(dlg.Option2[1]->toolTip().isEmpty());
}

TEST_F(TestSetup, AGroupWithoutSoundsIsOfferedDisabled)
{
    // Removes the 13 sample files that SampleName gives for AllCon indices 58 through 70. The
    // sixth group option then reports 0 of 13 where it had 8 of 13, and it is left in the dialog
    // but disabled.
    for (int i = 58; i <= 70; ++i)
        QFile::remove(sounds.filePath(TestRun::SampleName(QStringLiteral("AllCon"), i)));
    frmTestSetup dlg(nullptr, frame.get());
    EXPECT_FALSE(dlg.Option2[5]->isEnabled());
    EXPECT_EQ(dlg.Option2[5]->toolTip(), QStringLiteral("0 of 13 with sound"));
}

TEST_F(TestSetup, RetestIsChosenAfterAMissAndClearedByAGroup)
{
    // These globals stand for the previous run: group FricCon, not all answers correct, and layout
    // 1. A run with misses is what makes Retest enabled and checked when the dialog opens, with
    // the group and layout options following the stored run.
    gsTestGroup = QStringLiteral("FricCon");
    gbTestAllCorrect = false;
    giTestLayout = 1;
    frmTestSetup dlg(nullptr, frame.get());
    EXPECT_TRUE(dlg.Option3->isEnabled());
    EXPECT_TRUE(dlg.Option3->isChecked());
    EXPECT_TRUE(dlg.Option2[3]->isChecked());
    EXPECT_TRUE(dlg.Option1[1]->isChecked());
    EXPECT_TRUE(dlg.mbRetest);
    // Picking another group clears Retest and switches msGroup to that option's group, PlosCon for
    // Option2[1].
    QTest::mouseClick(dlg.Option2[1], Qt::LeftButton);
    EXPECT_FALSE(dlg.Option3->isChecked());
    EXPECT_FALSE(dlg.mbRetest);
    EXPECT_EQ(dlg.msGroup, QStringLiteral("PlosCon"));
    // Clicking Retest again brings back the previous run's group, FricCon, overriding the group
    // just picked.
    QTest::mouseClick(dlg.Option3, Qt::LeftButton);
    EXPECT_TRUE(dlg.mbRetest);
    EXPECT_TRUE(dlg.Option2[3]->isChecked());
    EXPECT_EQ(dlg.msGroup, QStringLiteral("FricCon"));
}

TEST_F(TestSetup, TheVowelChartPreselectsAllVowelsUnlessRetesting)
{
    ChartWindow *vowels = Open(QStringLiteral("frmDispVow"));
    ASSERT_TRUE(vowels);
    {
        // The inner block destroys this dialog before the globals are changed for the second one,
        // built on the same chart.
        frmTestSetup dlg(vowels, frame.get());
        EXPECT_TRUE(dlg.Option2[7]->isChecked());
        EXPECT_EQ(dlg.msGroup, QStringLiteral("AllVow"));
    }
    // A previous PlosCon run with misses wins over the vowel chart's preselection: Retest is on
    // and msGroup keeps the group the results belong to.
    gsTestGroup = QStringLiteral("PlosCon");
    gbTestAllCorrect = false;
    frmTestSetup dlg(vowels, frame.get());
    EXPECT_TRUE(dlg.mbRetest);
    EXPECT_EQ(dlg.msGroup, QStringLiteral("PlosCon")) << "the results belong to the previous group";
}

TEST_F(TestSetup, StartStoresTheChoices)
{
    // previousRun is put in the first row of gaTestResults before the dialog opens. row1 is what
    // Start must leave in the second row. A new test fills 13 entries with 2, while a retest
    // copies the previous run unchanged.
    const struct {
        const char *what;
        bool retest;
        QVector<int8_t> previousRun;
        QVector<int8_t> row1;
    } cases[] = {
        {"new test", false, {}, QVector<int8_t>(13, 2)},
        {"retest", true, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
    };
    for (const auto &c : cases) {
        gsTestGroup = QStringLiteral("PlosCon");
        // gbTestAllCorrect false is what puts the dialog in Retest. True gives a new test.
        gbTestAllCorrect = !c.retest;
        gaTestResults = {c.previousRun, {}};
        frmTestSetup dlg(nullptr, frame.get());
        // Option1[1] picks layout 1, which Start must store in giTestLayout for both cases.
        QTest::mouseClick(dlg.Option1[1], Qt::LeftButton);
        QTest::mouseClick(dlg.cmdStart, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(gsTestForm, QStringLiteral("frmDispCon")) << c.what;
        EXPECT_EQ(gaTestItems, gcolTestGroups.value(QStringLiteral("PlosCon"))) << c.what;
        EXPECT_EQ(gaTestResults[1], c.row1) << c.what;
        EXPECT_EQ(giTestLayout, 1) << c.what;
        EXPECT_TRUE(gsTestWordList.isEmpty()) << c.what;
    }
}

TEST_F(TestSetup, CancelAndTheWindowFrameStartNothing)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    for (bool byFrame : {false, true}) {
        // Each pass first puts the frame in the state of a test about to start, with bStartTest
        // set and the Test button down. The checks after the dialog closes show that Cancel and
        // the window's close button both undo this.
        frame->bStartTest = true;
        frame->SetButtonDown(QStringLiteral("Test"), true);
        // trigger() below blocks in the modal dialog's event loop. The close or Cancel click is
        // therefore queued on a zero timer, and it runs inside that loop once the dialog is the
        // active modal widget.
        QTimer::singleShot(0, [byFrame] {
            auto *dlg = qobject_cast<frmTestSetup *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dlg);
            if (byFrame)
                dlg->close();
            else
                QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        });
        frame->mnuTestSetup->trigger();
        EXPECT_FALSE(frame->bStartTest) << byFrame;
        EXPECT_FALSE(frame->IsButtonDown(QStringLiteral("Test"))) << byFrame;
        EXPECT_FALSE(gbTestMode) << byFrame;
        EXPECT_TRUE(frame->mnuFileAction->isEnabled()) << byFrame;
        EXPECT_FALSE(frame->mnuTestStopAction->isEnabled()) << byFrame;
    }
}

} // namespace
