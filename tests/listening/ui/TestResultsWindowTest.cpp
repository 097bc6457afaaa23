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
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QTableWidget>

namespace {

class ResultsWindowTest : public ListeningFixture {
protected:
    void SetUp() override
    {
        ListeningFixture::SetUp();
        TestResultsWindow::playHook = [this](const QString &f) { heard << f; };
    }
    void TearDown() override
    {
        TestResultsWindow::playHook = nullptr;
        ListeningFixture::TearDown();
    }
    // A plosives test where only p (cell 0) and b (cell 1) are still to be asked.
    void startPAndB()
    {
        session().group = QStringLiteral("PlosCon");
        session().items = testGroups().value(session().group);
        session().results = {QVector<int8_t>(13, 2), QVector<int8_t>(13, 1)};
        session().results[1][0] = session().results[1][1] = 2;
        session().layout = 0;
        session().form = QStringLiteral("frmDispCon");
        session().wordList.clear();
        frame->startTest();
    }
    TestResultsWindow *results() const { return frame->tests()->resultsWindow(); }
    QString text(QTableWidget *t, int r, int c) const { return t->item(r, c) ? t->item(r, c)->text() : QString(); }
    QAction *historyAction() const { return frame->findChild<QAction *>(QStringLiteral("testHistoryAction")); }

    QStringList heard;
};

TEST_F(ResultsWindowTest, AfterAScriptedTestItShowsWhatWasConfused)
{
    startPAndB();
    ChartWindow *w = dynamic_cast<ChartWindow *>(frame->findChildWindow(session().form));
    ASSERT_TRUE(w);
    const QString sym[2] = {QStringLiteral("p"), QStringLiteral("b")};
    clock.advance(5000);
    const int first = session().item;
    ASSERT_TRUE(first == 0 || first == 1);
    const int other = 1 - first;
    clock.advance(800);
    click(w, other); // wrong
    clock.advance(400);
    click(w, first); // right at the second try
    clock.advance(2000);
    const int missed = session().item;
    clock.advance(5000 + 2000); // no answer in time
    const int third = session().item;
    clock.advance(1500);
    click(w, third);
    EXPECT_EQ(results(), nullptr) << "not while the test runs";
    frame->testStopAction->trigger();
    QApplication::processEvents();

    TestResultsWindow *r = results();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->sourceCombo->currentText(), QStringLiteral("Plosives"));
    EXPECT_TRUE(r->lastRunCheckBox->isChecked());
    EXPECT_TRUE(r->summaryLabel->text().startsWith(QStringLiteral("4 answers in the last test"))) << r->summaryLabel->text().toStdString();

    // Per sound: p, then b (chart order); each as asked.
    int asked[2] = {}, right[2] = {}, wrong[2] = {};
    ++asked[first], ++wrong[first];
    ++asked[missed], ++wrong[missed];
    ++asked[third], ++right[third];
    QVector<int> rows;
    for (int i : {0, 1})
        if (asked[i])
            rows << i;
    ASSERT_EQ(r->symbolsTable->rowCount(), rows.size());
    for (int k = 0; k < rows.size(); ++k) {
        const int i = rows[k];
        EXPECT_EQ(text(r->symbolsTable, k, 0), sym[i]);
        EXPECT_EQ(text(r->symbolsTable, k, 1), QString::number(asked[i])) << i;
        EXPECT_EQ(text(r->symbolsTable, k, 2), QString::number(right[i])) << i;
        EXPECT_EQ(text(r->symbolsTable, k, 3), QString::number(wrong[i])) << i;
        EXPECT_EQ(r->symbolsTable->item(k, 0)->font().family(), ChartText::fontFor(ChartText::Face::Chart, 14).font.family());
    }
    EXPECT_EQ(text(r->symbolsTable, rows.indexOf(first), 4), QStringLiteral("0.8 s")) << "timed by the first answer";

    // The confusion in words, and its row plays the two samples in turn.
    ASSERT_EQ(r->confusionsList->count(), 1);
    EXPECT_EQ(r->confusionsList->item(0)->text(),
              QStringLiteral("You heard %1 and chose %2 once").arg(sym[first], sym[other]));
    r->confusionsList->itemClicked(r->confusionsList->item(0));
    EXPECT_EQ(heard, (QStringList{TestRun::sampleName(session().group, first), TestRun::sampleName(session().group, other)}));

    // The table: heard in rows, chosen in columns, the last column for no answer.
    const int cols = r->confusionTable->columnCount();
    ASSERT_EQ(cols, r->tally().axis.size() + 1);
    EXPECT_EQ(r->confusionTable->horizontalHeaderItem(cols - 1)->text(), QStringLiteral("–"));
    const int fr = int(r->tally().axis.indexOf(sym[first]));
    const int oc = int(r->tally().axis.indexOf(sym[other]));
    const int mr = int(r->tally().axis.indexOf(sym[missed]));
    EXPECT_EQ(r->confusionTable->verticalHeaderItem(fr)->text(), sym[first]);
    EXPECT_EQ(text(r->confusionTable, fr, oc), QStringLiteral("1"));
    EXPECT_EQ(text(r->confusionTable, mr, cols - 1), QStringLiteral("1"));

    // All answers: a second test adds to the same group's history.
    heard.clear();
    startPAndB();
    // The test opened the chart anew: the first one was closed with its test.
    w = dynamic_cast<ChartWindow *>(frame->findChildWindow(session().form));
    ASSERT_TRUE(w);
    clock.advance(5000);
    click(w, session().item);
    frame->testStopAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(results(), r) << "the same window, brought forward";
    EXPECT_TRUE(r->summaryLabel->text().startsWith(QStringLiteral("1 answer in the last test")));
    r->lastRunCheckBox->setChecked(false);
    EXPECT_TRUE(r->summaryLabel->text().startsWith(QStringLiteral("5 answers in all"))) << r->summaryLabel->text().toStdString();
    EXPECT_EQ(TestHistory(TestHistory::defaultFile()).read().size(), 5) << "on disk";
}

TEST_F(ResultsWindowTest, AStopBeforeAnyAnswerShowsNothing)
{
    startPAndB();
    clock.advance(3000);
    frame->testStopAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(results(), nullptr);
}

TEST_F(ResultsWindowTest, HistoryFromTheTestMenu)
{
    ASSERT_TRUE(historyAction());
    EXPECT_TRUE(frame->testMenu->actions().contains(historyAction()));
    EXPECT_EQ(historyAction()->text(), QStringLiteral("&History..."));
    {
        // Answers kept by an earlier session.
        TestHistory h(TestHistory::defaultFile());
        TestAnswerRecord a;
        a.time = a.runStarted = QDateTime::currentDateTimeUtc();
        a.kind = TestAnswerRecord::kChart;
        a.source = QStringLiteral("FricCon");
        a.item = QStringLiteral("ɸ");
        a.answer = QStringLiteral("f");
        a.itemSound = QStringLiteral("Con-25A.wav");
        a.answerSound = QStringLiteral("Con-27A.wav");
        ASSERT_TRUE(h.append(a));
        a.kind = TestAnswerRecord::kWordList;
        a.source = QStringLiteral("Minimal pairs");
        ASSERT_TRUE(h.append(a));
    }
    historyAction()->trigger();
    TestResultsWindow *r = results();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->sourceCombo->currentText(), QStringLiteral("Fricatives"));
    EXPECT_EQ(r->sourceCombo->count(), 2);
    EXPECT_EQ(r->sourceCombo->itemText(1), QStringLiteral("Word list: Minimal pairs"));
    EXPECT_FALSE(r->lastRunCheckBox->isEnabled()) << "no test this session";
    ASSERT_EQ(r->confusionsList->count(), 1);
    EXPECT_EQ(r->confusionsList->item(0)->text(), QStringLiteral("You heard ɸ and chose f once"));
    r->symbolsTable->itemClicked(r->symbolsTable->item(0, 2));
    EXPECT_EQ(heard, (QStringList{"Con-25A.wav", "Con-27A.wav"})) << "a sound and what it is most taken for";
    r->sourceCombo->setCurrentIndex(1);
    r->sourceCombo->activated(1);
    ASSERT_EQ(r->confusionsList->count(), 1);
    EXPECT_EQ(r->confusionsList->item(0)->text(), QStringLiteral("You heard ɸ and wrote f once"));
}

// A history kept by earlier sessions, tallied by hand: what the window
// shows for all of it, for its last run, and for a word list.
TEST_F(ResultsWindowTest, AScriptedHistoryShowsItsHandTally)
{
    const QDateTime runA = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    const QDateTime runB = runA.addDays(1);
    struct Answer {
        QDateTime run;
        int second;
        const char *item, *answer;
        int ms, attempt;
    };
    const QMap<QString, QString> sound{{"ɸ", "Con-25A.wav"}, {"β", "Con-26A.wav"}, {"f", "Con-27A.wav"}, {"v", "Con-28A.wav"}};
    const Answer script[] = {
        {runA, 1, "ɸ", "f", 900, 1},  {runA, 2, "ɸ", "ɸ", 1500, 2}, {runA, 3, "β", "β", 700, 1},
        {runA, 4, "β", "", 5000, 1},  {runB, 1, "ɸ", "ɸ", 1100, 1}, {runB, 2, "f", "ɸ", 2000, 1},
        {runB, 3, "β", "v", 1300, 1},
    };
    {
        TestHistory h(TestHistory::defaultFile());
        // The word list first: the window opens on the source answered last.
        const QDateTime runW = runA.addDays(-1);
        const struct {
            const char *item, *answer;
            int ms;
        } words[] = {{"pɪn", "pin", 2000}, {"pɪt", "pɪt", 1000}};
        for (const auto &w : words) {
            TestAnswerRecord a;
            a.runStarted = runW;
            a.time = runW.addSecs(10);
            a.kind = TestAnswerRecord::kWordList;
            a.source = QStringLiteral("Minimal pairs");
            a.item = QString::fromUtf8(w.item);
            a.answer = QString::fromUtf8(w.answer);
            a.responseMs = w.ms;
            a.itemSound = a.item + QStringLiteral(".wav");
            ASSERT_TRUE(h.append(a));
        }
        for (const Answer &s : script) {
            TestAnswerRecord a;
            a.runStarted = s.run;
            a.time = s.run.addSecs(s.second);
            a.kind = TestAnswerRecord::kChart;
            a.source = QStringLiteral("FricCon");
            a.item = QString::fromUtf8(s.item);
            a.answer = QString::fromUtf8(s.answer);
            a.correct = a.item == a.answer;
            a.responseMs = s.ms;
            a.attempt = s.attempt;
            a.itemSound = sound.value(a.item);
            a.answerSound = sound.value(a.answer);
            ASSERT_TRUE(h.append(a));
        }
    }
    historyAction()->trigger();
    TestResultsWindow *r = results();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->sourceCombo->currentText(), QStringLiteral("Fricatives"));
    const QLocale l;
    const auto shown = [&](const QDateTime &t) { return l.toString(t.toLocalTime(), QLocale::ShortFormat); };
    EXPECT_EQ(r->summaryLabel->text(), QStringLiteral("7 answers in all, from %1 to %2.")
                                           .arg(shown(runA.addSecs(1)), shown(runB.addSecs(3))));
    const auto rows = [&](QTableWidget *t, QChar between = QLatin1Char(' ')) {
        QStringList out;
        for (int i = 0; i < t->rowCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c)
                cells << text(t, i, c);
            out << cells.join(between);
        }
        return out;
    };
    // First answers only: ɸ 900 and 1100 ms; β 700 and 1300 ms (the miss
    // untimed); f 2000 ms. Medians of two are their mean.
    EXPECT_EQ(rows(r->symbolsTable), (QStringList{"ɸ 2 1 1 1.0 s", "β 3 1 2 1.0 s", "f 1 0 1 2.0 s"}));
    // Heard in rows, chosen in columns (ɸ β f v), the last one for no answer.
    EXPECT_EQ(rows(r->confusionTable, QLatin1Char('|')), (QStringList{"2||1||", "|1||1|1", "1||||"}));
    QStringList confusions;
    for (int i = 0; i < r->confusionsList->count(); ++i)
        confusions << r->confusionsList->item(i)->text();
    EXPECT_EQ(confusions, (QStringList{"You heard ɸ and chose f once", "You heard β and chose v once",
                                       "You heard f and chose ɸ once"}));

    // The second run alone.
    r->showSource(TestAnswerRecord::kChart, QStringLiteral("FricCon"), runB);
    EXPECT_TRUE(r->summaryLabel->text().startsWith(QStringLiteral("3 answers in the last test"))) << r->summaryLabel->text().toStdString();
    EXPECT_EQ(rows(r->symbolsTable), (QStringList{"ɸ 1 1 0 1.1 s", "β 1 0 1 1.3 s", "f 1 0 1 2.0 s"}));

    // The word list: words in the order first asked, symbols judged.
    r->lastRunCheckBox->setChecked(false);
    r->sourceCombo->setCurrentIndex(1);
    r->sourceCombo->activated(1);
    EXPECT_TRUE(r->summaryLabel->text().endsWith(QStringLiteral("Words right: 1 of 2. Symbols right: 5 of 6.")))
        << r->summaryLabel->text().toStdString();
    EXPECT_EQ(rows(r->symbolsTable), (QStringList{"pɪn 1 0 1 2.0 s", "pɪt 1 1 0 1.0 s"}));
    ASSERT_EQ(r->confusionsList->count(), 1);
    EXPECT_EQ(r->confusionsList->item(0)->text(), QStringLiteral("You heard ɪ and wrote i once"));
}

TEST_F(ResultsWindowTest, ADamagedHistoryIsSetAsideAndSaidSo)
{
    const QString file = TestHistory::defaultFile();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("damaged\n");
    }
    historyAction()->trigger();
    TestResultsWindow *r = results();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->summaryLabel->text().contains(QStringLiteral("kept as TestHistory.sqlite.bad-")))
        << r->summaryLabel->text().toStdString();
    const QStringList aside = QFileInfo(file).dir().entryList({QStringLiteral("TestHistory.sqlite.bad-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(file).dir().filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("damaged\n"));
    // A test goes on into the new file.
    startPAndB();
    clock.advance(5000);
    click(dynamic_cast<ChartWindow *>(frame->findChildWindow(session().form)), session().item);
    frame->testStopAction->trigger();
    QApplication::processEvents();
    EXPECT_EQ(r->symbolsTable->rowCount(), 1);
}

} // namespace
