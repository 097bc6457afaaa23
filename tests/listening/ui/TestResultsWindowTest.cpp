// The results window: after a scripted chart test it shows that test's
// answers per sound, as a played x chosen table and as confusions in words;
// a row plays the two sounds in turn; Test > History... opens it on what was
// kept before, and a damaged history is set aside with a word about it.
#include "ListeningFixture.h"
#include "charts/ChartText.h"
#include "listening/TestHistory.h"
#include "listening/ui/TestResultsWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>

namespace {

class ResultsWindowTest : public ListeningFixture {
protected:
    void SetUp() override
    {
        ListeningFixture::SetUp();
        TestResultsWindow::PlayHook = [this](const QString &f) { heard << f; };
    }
    void TearDown() override
    {
        TestResultsWindow::PlayHook = nullptr;
        ListeningFixture::TearDown();
    }
    // A plosives test where only p (cell 0) and b (cell 1) are still to be asked.
    void StartPAndB()
    {
        gsTestGroup = QStringLiteral("PlosCon");
        gaTestItems = gcolTestGroups.value(gsTestGroup);
        gaTestResults = {QVector<int8_t>(13, 2), QVector<int8_t>(13, 1)};
        gaTestResults[1][0] = gaTestResults[1][1] = 2;
        giTestLayout = 0;
        gsTestForm = QStringLiteral("frmDispCon");
        gsTestWordList.clear();
        frame->StartTest();
    }
    TestResultsWindow *Results() const { return frame->Tests()->ResultsWindow(); }
    QString Text(QTableWidget *t, int r, int c) const { return t->item(r, c) ? t->item(r, c)->text() : QString(); }
    QAction *HistoryAction() const { return frame->findChild<QAction *>(QStringLiteral("mnuTestHistory")); }

    QStringList heard;
};

TEST_F(ResultsWindowTest, AfterAScriptedTestItShowsWhatWasConfused)
{
    StartPAndB();
    ChartWindow *w = dynamic_cast<ChartWindow *>(frame->FindChild(gsTestForm));
    ASSERT_TRUE(w);
    const QString sym[2] = {QStringLiteral("p"), QStringLiteral("b")};
    clock.Advance(5000);
    const int first = giTestItem;
    ASSERT_TRUE(first == 0 || first == 1);
    const int other = 1 - first;
    clock.Advance(800);
    Click(w, other); // wrong
    clock.Advance(400);
    Click(w, first); // right at the second try
    clock.Advance(2000);
    const int missed = giTestItem;
    clock.Advance(5000 + 2000); // no answer in time
    const int third = giTestItem;
    clock.Advance(1500);
    Click(w, third);
    EXPECT_EQ(Results(), nullptr) << "not while the test runs";
    frame->mnuTestStopAction->trigger();
    QApplication::processEvents();

    TestResultsWindow *r = Results();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->cboSource->currentText(), QStringLiteral("Plosives"));
    EXPECT_TRUE(r->chkLastRun->isChecked());
    EXPECT_TRUE(r->lblSummary->text().startsWith(QStringLiteral("4 answers in the last test"))) << r->lblSummary->text().toStdString();

    // Per sound: p, then b (chart order); each as asked.
    int asked[2] = {}, right[2] = {}, wrong[2] = {};
    ++asked[first], ++wrong[first];
    ++asked[missed], ++wrong[missed];
    ++asked[third], ++right[third];
    QVector<int> rows;
    for (int i : {0, 1})
        if (asked[i])
            rows << i;
    ASSERT_EQ(r->grdSymbols->rowCount(), rows.size());
    for (int k = 0; k < rows.size(); ++k) {
        const int i = rows[k];
        EXPECT_EQ(Text(r->grdSymbols, k, 0), sym[i]);
        EXPECT_EQ(Text(r->grdSymbols, k, 1), QString::number(asked[i])) << i;
        EXPECT_EQ(Text(r->grdSymbols, k, 2), QString::number(right[i])) << i;
        EXPECT_EQ(Text(r->grdSymbols, k, 3), QString::number(wrong[i])) << i;
        EXPECT_EQ(r->grdSymbols->item(k, 0)->font().family(), ChartText::FontFor(ChartText::Face::Chart, 14).font.family());
    }
    EXPECT_EQ(Text(r->grdSymbols, rows.indexOf(first), 4), QStringLiteral("0.8 s")) << "timed by the first answer";

    // The confusion in words, and its row plays the two samples in turn.
    ASSERT_EQ(r->lstConfusions->count(), 1);
    EXPECT_EQ(r->lstConfusions->item(0)->text(),
              QStringLiteral("You heard %1 and chose %2 once").arg(sym[first], sym[other]));
    r->lstConfusions->itemClicked(r->lstConfusions->item(0));
    EXPECT_EQ(heard, (QStringList{TestRun::SampleName(gsTestGroup, first), TestRun::SampleName(gsTestGroup, other)}));

    // The table: heard in rows, chosen in columns, the last column for no answer.
    const int cols = r->grdConfusion->columnCount();
    ASSERT_EQ(cols, r->Tally().Axis.size() + 1);
    EXPECT_EQ(r->grdConfusion->horizontalHeaderItem(cols - 1)->text(), QStringLiteral("–"));
    const int fr = int(r->Tally().Axis.indexOf(sym[first]));
    const int oc = int(r->Tally().Axis.indexOf(sym[other]));
    const int mr = int(r->Tally().Axis.indexOf(sym[missed]));
    EXPECT_EQ(r->grdConfusion->verticalHeaderItem(fr)->text(), sym[first]);
    EXPECT_EQ(Text(r->grdConfusion, fr, oc), QStringLiteral("1"));
    EXPECT_EQ(Text(r->grdConfusion, mr, cols - 1), QStringLiteral("1"));

    // All answers: a second test adds to the same group's history.
    heard.clear();
    StartPAndB();
    clock.Advance(5000);
    Click(w, giTestItem);
    frame->mnuTestStopAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Results(), r) << "the same window, brought forward";
    EXPECT_TRUE(r->lblSummary->text().startsWith(QStringLiteral("1 answer in the last test")));
    r->chkLastRun->setChecked(false);
    EXPECT_TRUE(r->lblSummary->text().startsWith(QStringLiteral("5 answers in all"))) << r->lblSummary->text().toStdString();
    EXPECT_EQ(TestHistory(TestHistory::DefaultFile()).Read().size(), 5) << "on disk";
}

TEST_F(ResultsWindowTest, AStopBeforeAnyAnswerShowsNothing)
{
    StartPAndB();
    clock.Advance(3000);
    frame->mnuTestStopAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Results(), nullptr);
}

TEST_F(ResultsWindowTest, HistoryFromTheTestMenu)
{
    ASSERT_TRUE(HistoryAction());
    EXPECT_TRUE(frame->mnuTest->actions().contains(HistoryAction()));
    EXPECT_EQ(HistoryAction()->text(), QStringLiteral("&History..."));
    {
        // Answers kept by an earlier session.
        TestHistory h(TestHistory::DefaultFile());
        TestAnswerRecord a;
        a.Time = a.RunStarted = QDateTime::currentDateTimeUtc();
        a.Kind = TestAnswerRecord::kChart;
        a.Source = QStringLiteral("FricCon");
        a.Item = QStringLiteral("ɸ");
        a.Answer = QStringLiteral("f");
        a.ItemSound = QStringLiteral("Con-25A.wav");
        a.AnswerSound = QStringLiteral("Con-27A.wav");
        ASSERT_TRUE(h.Append(a));
        a.Kind = TestAnswerRecord::kWordList;
        a.Source = QStringLiteral("Minimal pairs");
        ASSERT_TRUE(h.Append(a));
    }
    HistoryAction()->trigger();
    TestResultsWindow *r = Results();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->cboSource->currentText(), QStringLiteral("Fricatives"));
    EXPECT_EQ(r->cboSource->count(), 2);
    EXPECT_EQ(r->cboSource->itemText(1), QStringLiteral("Word list: Minimal pairs"));
    EXPECT_FALSE(r->chkLastRun->isEnabled()) << "no test this session";
    ASSERT_EQ(r->lstConfusions->count(), 1);
    EXPECT_EQ(r->lstConfusions->item(0)->text(), QStringLiteral("You heard ɸ and chose f once"));
    r->grdSymbols->itemClicked(r->grdSymbols->item(0, 2));
    EXPECT_EQ(heard, (QStringList{"Con-25A.wav", "Con-27A.wav"})) << "a sound and what it is most taken for";
    r->cboSource->setCurrentIndex(1);
    r->cboSource->activated(1);
    ASSERT_EQ(r->lstConfusions->count(), 1);
    EXPECT_EQ(r->lstConfusions->item(0)->text(), QStringLiteral("You heard ɸ and wrote f once"));
}

TEST_F(ResultsWindowTest, ADamagedHistoryIsSetAsideAndSaidSo)
{
    const QString file = TestHistory::DefaultFile();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("damaged\n");
    }
    HistoryAction()->trigger();
    TestResultsWindow *r = Results();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->lblSummary->text().contains(QStringLiteral("kept as TestHistory.sqlite.bad-")))
        << r->lblSummary->text().toStdString();
    const QStringList aside = QFileInfo(file).dir().entryList({QStringLiteral("TestHistory.sqlite.bad-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(file).dir().filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("damaged\n"));
    // A test goes on into the new file.
    StartPAndB();
    clock.Advance(5000);
    Click(dynamic_cast<ChartWindow *>(frame->FindChild(gsTestForm)), giTestItem);
    frame->mnuTestStopAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(r->grdSymbols->rowCount(), 1);
}

} // namespace
