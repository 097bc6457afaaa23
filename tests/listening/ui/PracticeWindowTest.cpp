// Test > Practice through the frame: the window opens from the Test menu,
// the learner ticks a group and starts, each chosen sound is heard through
// the wave device and answered by a click on the chart, drills on a confused
// pair by their buttons; every answer is in the history file.
#include "ListeningFixture.h"
#include "audio/AudioTestSupport.h"
#include "listening/PracticeStore.h"
#include "listening/TestHistory.h"
#include "listening/PracticeHistory.h"
#include "listening/ui/PracticeProgressWindow.h"
#include "listening/ui/PracticeWindow.h"
#include "charts/ui/ChartCanvas.h"
#include "shell/HyperLinkLabel.h"
#include "shell/MainMenu.h"

#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

using namespace audiotest;

namespace {

// Drives the practice window as a learner would; answers are checked by reading the history file
// back.
class Practice : public ListeningFixture {
protected:
    // Test > Practice..., as the learner takes it.
    PracticeWindow *openFromMenu()
    {
        QAction *action = frame->findChild<QAction *>(QStringLiteral("testPracticeAction"));
        EXPECT_TRUE(action);
        if (!action)
            return nullptr;
        // The action's enabled state is refreshed when the Test menu is about to show, so that
        // signal is emitted by hand before the state is checked.
        emit frame->testMenu->aboutToShow();
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
        // The window is taken from the test control, so this is null if the action opened nothing.
        return frame->tests()->practiceWindow();
    }
    // Each group item holds its group key in Qt::UserRole; all other groups are unticked, so only
    // the named one is practised.
    static void tickOnly(PracticeWindow *w, const QString &group)
    {
        for (int i = 0; i < w->groupList->count(); ++i) {
            QListWidgetItem *item = w->groupList->item(i);
            item->setCheckState(item->data(Qt::UserRole).toString() == group ? Qt::Checked : Qt::Unchecked);
        }
    }
    // A real mouse click at the centre of the cell's rectangle on the window's own canvas.
    static void clickCell(PracticeWindow *w, int cell)
    {
        QTest::mouseClick(w->canvas, Qt::LeftButton, {}, w->canvas->cellRect(cell).center());
    }
    // A fresh TestHistory on the same file reads what is on disk, so an answer counts here only
    // once it has been saved.
    QVector<TestAnswerRecord> kept() { return TestHistory(frame->tests()->history().file()).read(); }
};

class PracticeSound : public Practice {
protected:
    void SetUp() override
    {
        Practice::SetUp();
        // With the hook cleared, plays go through the wave device into the DiskAudio output.
        TestControl::playHook = nullptr; // the real sound path
    }
    // Releasing the device closes it, so the file holds everything played since the last call;
    // removing it makes the next call start empty.
    std::vector<float> takeOutput()
    {
        programWaveDevice()->releaseAudio();
        auto out = readRawFloat(disk.outFile());
        QFile::remove(disk.outFile());
        return out;
    }
    DiskAudio disk;
};

TEST_F(PracticeSound, ANewLearnersSessionIsHeardAnsweredOnTheChartAndKept)
{
    const QString group = QStringLiteral("PlosCon");
    QMap<QString, std::vector<float>> samples;
    for (int cell : testGroups().value(group)) {
        const QString name = TestRun::sampleName(group, cell);
        // A tenth of a second (2205 values) at 300 + 41 × cell Hz, so each cell has its own tone:
        // cell 0 at 300, cell 5 at 505.
        samples[name] = knownSamples(22050 / 10, 1, 16, 300.0 + 41.0 * cell);
        ASSERT_TRUE(writeWave(appContext().soundFolder + name, 22050, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, samples[name]));
    }
    PracticeWindow *w = openFromMenu();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->lengthSpin->value(), 20) << "a short session by default";
    tickOnly(w, group);
    // Four items, then the score page.
    w->lengthSpin->setValue(4);
    // Throws away anything played before Start, so round 0's output holds only its own item.
    takeOutput();
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    // Page 1 holds the questions; page 0 is the setup and page 2 the score, as the later checks
    // show.
    ASSERT_EQ(w->pages->currentIndex(), 1);

    // A new learner meets k first, then p, then d (common, distinct sounds).
    const QStringList expectedSymbols = {QStringLiteral("k"), QStringLiteral("p"), QStringLiteral("d")};
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const PracticeSession::Question q = w->session()->current();
        ASSERT_TRUE(q.isValid());
        ASSERT_FALSE(q.isDrill());
        // Only the first three items are fixed for a new learner; the fourth sound is not checked.
        if (round < 3)
            EXPECT_EQ(q.sound.symbol, expectedSymbols[round]);
        EXPECT_TRUE(w->progressLabel->text().startsWith(QStringLiteral("Item %1 of 4").arg(round + 1)));
        // Heard: the item's own sample, value for value.
        ASSERT_TRUE(waitUntil([] { return programWaveDevice()->drained(); }));
        const std::vector<float> out = takeOutput();
        const std::vector<float> &expected = samples[q.sound.sample];
        // The sample starts at the first value louder than 0.25; from there each written value
        // must arrive exactly.
        qint64 start = -1;
        for (size_t i = 0; i < out.size() && start < 0; ++i)
            if (std::fabs(out[i]) > 0.25f)
                start = qint64(i);
        ASSERT_GE(start, 0) << "nothing reached the device";
        ASSERT_GE(qint64(out.size()) - start, qint64(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(out[size_t(start) + i], expected[i]) << "sample " << i;

        // Rounds 0 and 2 right, 1 and 3 wrong (the cell beside it).
        const bool right = round % 2 == 0;
        // For a wrong answer the cell before the right one, or cell 1 when the right one is cell
        // 0: right cell 5 gives a click on 4.
        const int cell = right ? q.sound.cell : (q.sound.cell == 0 ? 1 : q.sound.cell - 1);
        clickCell(w, cell);
        // The symbol of the clicked cell, used in the feedback and stored as the answer.
        const QString clicked = PracticeSession::chartSymbols(QStringLiteral("Con"))[cell];
        if (right) {
            EXPECT_EQ(w->feedbackLabel->text(), QStringLiteral("Right: %1.").arg(q.sound.symbol));
            EXPECT_TRUE(w->canvas->item(QStringLiteral("lblSmile"))->visible);
        } else {
            EXPECT_EQ(w->feedbackLabel->text(), QStringLiteral("No: it was %1, not %2.").arg(q.sound.symbol, clicked));
            EXPECT_TRUE(w->canvas->item(QStringLiteral("lblFrown"))->visible);
        }
        clickCell(w, cell); // a second click is no second answer

        const QVector<TestAnswerRecord> history = kept();
        // The file starts empty, so after round n it holds n + 1 records.
        ASSERT_EQ(history.size(), round + 1) << "each answer is kept at once";
        const TestAnswerRecord &r = history.last();
        EXPECT_EQ(r.kind, TestAnswerRecord::kChart);
        EXPECT_EQ(r.source, group);
        EXPECT_EQ(r.item, q.sound.symbol);
        EXPECT_EQ(r.answer, clicked);
        EXPECT_EQ(r.correct, right);
        EXPECT_EQ(r.itemSound, q.sound.sample);

        // One millisecond short of kNextMs the answered question is still on show; the last
        // millisecond moves to the next item, or after the fourth to the score page.
        clock.advance(PracticeWindow::kNextMs - 1);
        EXPECT_EQ(w->session()->asked(), round + 1);
        EXPECT_TRUE(w->session()->answered()) << "the next item waits its moment";
        clock.advance(1);
    }
    EXPECT_EQ(w->pages->currentIndex(), 2);
    auto *score = w->findChild<QLabel *>(QStringLiteral("practiceScore"));
    ASSERT_TRUE(score);
    // Rounds 0 and 2 were right.
    EXPECT_EQ(score->text(), QStringLiteral("2 of 4 right."));
    EXPECT_FALSE(session().running) << "practice is no chart test";
}

// A learner who took i for ɪ three times is drilled on the pair: AX first
// (same or different), then ABX (which one was X), each sound of the pair in
// its turn first, the answers and the right ones kept.
TEST_F(Practice, AConfusedPairIsDrilledWithSameDifferentAndWhichWasX)
{
    {
        // The scope ends this TestHistory before the window opens; the window reads the same file.
        TestHistory history(frame->tests()->history().file());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Each record is a chart answer in AllVow, secondsAgo before now, in one run started 600
        // seconds back, and right only when the given symbol equals the item.
        auto add = [&](const QString &item, const QString &given, int secondsAgo) {
            TestAnswerRecord r;
            r.time = now.addSecs(-secondsAgo);
            r.runStarted = now.addSecs(-600);
            r.kind = TestAnswerRecord::kChart;
            r.source = QStringLiteral("AllVow");
            r.item = item;
            r.answer = given;
            r.correct = item == given;
            ASSERT_TRUE(history.append(r));
        };
        for (const QString &s : PracticeSession::chartSymbols(QStringLiteral("Vow")))
            if (!s.isEmpty()) {
                add(s, s, 500);
                add(s, s, 490);
            }
        for (int i = 0; i < 3; ++i)
            add(QStringLiteral("ɪ"), QStringLiteral("i"), 400 - i);
        add(QStringLiteral("ɪ"), QStringLiteral("ɪ"), 300);
        add(QStringLiteral("ɪ"), QStringLiteral("ɪ"), 290);
    }
    // Drill answers are picked only from records added after this count.
    const int before = kept().size();
    PracticeWindow *w = openFromMenu();
    ASSERT_TRUE(w);
    tickOnly(w, QStringLiteral("FrontVow"));
    QTest::mouseClick(w->startButton, Qt::LeftButton);

    QStringList drills;
    // Chart questions are answered right and passed over; the loop stops after the third drill or
    // twelve questions.
    for (int round = 0; round < 12 && drills.size() < 3; ++round) {
        const PracticeSession::Question q = w->session()->current();
        ASSERT_TRUE(q.isValid());
        // Cleared so that tested holds only what Play Again plays.
        tested.clear();
        if (!q.isDrill()) {
            clickCell(w, q.sound.cell);
            clock.advance(PracticeWindow::kNextMs);
            continue;
        }
        // A drill is answered by its buttons, with the chart hidden.
        EXPECT_FALSE(w->canvas->isVisible());
        const bool ax = q.drill.mode == DiscriminationDrill::Mode::SameDifferent;
        EXPECT_EQ(w->answerButton[0]->text(), ax ? QStringLiteral("&Same") : QStringLiteral("&A"));
        EXPECT_EQ(w->answerButton[1]->text(), ax ? QStringLiteral("&Different") : QStringLiteral("&B"));
        EXPECT_TRUE(w->answerButton[0]->isVisible());
        // Heard: the pair's samples in the drill's order (i is cell 0, ɪ cell 6).
        QStringList heard;
        for (const QString &s : q.drill.played)
            heard << (s == QStringLiteral("i") ? QStringLiteral("Vow-00W.wav") : QStringLiteral("Vow-06W.wav"));
        // The Practice fixture keeps the play hook, so the plays land in tested as file names.
        QTest::mouseClick(w->playAgainButton, Qt::LeftButton);
        EXPECT_EQ(tested, heard);
        // The first drill answered right, the next ones wrong.
        const int rightButton = q.drill.answers().indexOf(q.drill.right);
        const int button = drills.isEmpty() ? rightButton : 1 - rightButton;
        QTest::mouseClick(w->answerButton[button], Qt::LeftButton);
        EXPECT_TRUE(w->feedbackLabel->text().startsWith(drills.isEmpty() ? QStringLiteral("Right") : QStringLiteral("No")));
        // Recorded as the mode name and the sounds in play order, such as "AX i ɪ".
        drills << q.drill.modeName() + QLatin1Char(' ') + q.drill.played.join(QLatin1Char(' '));
        clock.advance(PracticeWindow::kNextMs);
    }
    // AX with i first, then ABX, then AX with ɪ first.
    ASSERT_EQ(drills, (QStringList{"AX i ɪ", "ABX i ɪ i", "AX ɪ i"}));

    const QVector<TestAnswerRecord> history = kept();
    QVector<TestAnswerRecord> drillAnswers;
    // Only records of the discrimination kind from this session.
    for (int i = before; i < history.size(); ++i)
        if (history[i].kind == PracticeLedger::kDiscrimination)
            drillAnswers << history[i];
    ASSERT_EQ(drillAnswers.size(), 3);
    // i against ɪ differs, so "different" was right.
    EXPECT_EQ(drillAnswers[0].answer, QStringLiteral("different"));
    EXPECT_TRUE(drillAnswers[0].correct);
    EXPECT_EQ(drillAnswers[1].answer, QStringLiteral("B")) << "X was i, A was i: B is wrong";
    EXPECT_FALSE(drillAnswers[1].correct);
    // Answered "same", but the pair was ɪ and i.
    EXPECT_EQ(drillAnswers[2].answer, QStringLiteral("same"));
    EXPECT_FALSE(drillAnswers[2].correct);
    // The store reads the drills back with their right answers: in the ABX drill X was i like A,
    // so A was right.
    PracticeStore store(frame->tests()->history());
    const QVector<PracticeStore::DrillRow> rows = store.drills();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].right, QStringLiteral("different"));
    EXPECT_EQ(rows[1].right, QStringLiteral("A"));
    EXPECT_EQ(rows[2].right, QStringLiteral("different"));
    EXPECT_EQ(rows[2].played, (QStringList{QStringLiteral("ɪ"), QStringLiteral("i")}));
}

TEST_F(Practice, TheMainMenuOpensIt)
{
    // The main menu as the start-up puts it in the frame.
    auto *menu = new MainMenu();
    // Added to the frame as the start-up adds it.
    frame->addChild(menu);
    QApplication::processEvents();
    ASSERT_TRUE(menu->practiceLink);
    EXPECT_TRUE(menu->practiceLink->isVisibleTo(menu));
    // No practice window exists until the link is clicked.
    EXPECT_FALSE(frame->tests()->practiceWindow());
    QTest::mouseClick(menu->practiceLink, Qt::LeftButton);
    PracticeWindow *w = frame->tests()->practiceWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pages->currentIndex(), 0) << "it opens on the choice of groups";
    // Nothing ticked: nothing to practise, and the learner is told why.
    for (int i = 0; i < w->groupList->count(); ++i)
        w->groupList->item(i)->setCheckState(Qt::Unchecked);
    // With nothing ticked, Start stays on the setup page and explains why.
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    EXPECT_EQ(w->pages->currentIndex(), 0);
    EXPECT_EQ(w->setupMessage->text(), QStringLiteral("Tick a group whose samples are in the sound folder."));
}

TEST_F(Practice, NotOfferedWhileAChartTestRuns)
{
    session().group = QStringLiteral("PlosCon");
    session().items = testGroups().value(session().group);
    session().results = {QVector<int8_t>(session().items.size(), 2), QVector<int8_t>(session().items.size(), 2)};
    session().form = QStringLiteral("frmDispCon");
    // The chart test is started from the session fields directly, without the setup dialog.
    frame->startTest();
    ASSERT_TRUE(session().running);
    QAction *action = frame->findChild<QAction *>(QStringLiteral("testPracticeAction"));
    ASSERT_TRUE(action);
    emit frame->testMenu->aboutToShow();
    EXPECT_FALSE(action->isEnabled());
    frame->testStopAction->trigger();
    // After Stop the menu refresh offers Practice again.
    emit frame->testMenu->aboutToShow();
    EXPECT_TRUE(action->isEnabled());
}

// Test > Practice Progress on a history worked through by hand: the table,
// what to practise next, and the CSV the teacher gets.
TEST_F(Practice, ProgressShowsTheSoundsAndExportsThemAsCsv)
{
    {
        TestHistory history(frame->tests()->history().file());
        // A hand-made history, appended to the file before the window reads it.
        for (const TestAnswerRecord &r : handPracticeHistory())
            ASSERT_TRUE(history.append(r));
    }
    QAction *action = frame->findChild<QAction *>(QStringLiteral("testProgressAction"));
    ASSERT_TRUE(action);
    action->trigger();
    // The window is a child of the frame, found by its type.
    auto *w = frame->findChild<PracticeProgressWindow *>();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->chart(), QStringLiteral("Con"));
    EXPECT_EQ(w->summaryLabel->text(), QStringLiteral("4 of 83 sounds met, 0 known")) << "k has long been due by now";
    // Met sounds first; k, d, p, t are the four met.
    QStringList met;
    for (int r = 0; r < 4; ++r)
        met << w->symbolsTable->item(r, 0)->text();
    met.sort();
    EXPECT_EQ(met, (QStringList{QStringLiteral("d"), QStringLiteral("k"), QStringLiteral("p"), QStringLiteral("t")}));
    // The k row: asked 4, right 3, and due for review.
    for (int r = 0; r < 4; ++r)
        if (w->symbolsTable->item(r, 0)->text() == QLatin1String("k")) {
            EXPECT_EQ(w->symbolsTable->item(r, 1)->text(), QStringLiteral("4"));
            EXPECT_EQ(w->symbolsTable->item(r, 2)->text(), QStringLiteral("3"));
            EXPECT_EQ(w->symbolsTable->item(r, 5)->text(), QStringLiteral("due"));
        }
    ASSERT_GT(w->nextList->count(), 0);
    EXPECT_TRUE(w->nextList->item(0)->text().contains(QStringLiteral("due for review"))) << qPrintable(w->nextList->item(0)->text());

    const QString file = dir.path() + QStringLiteral("/progress.csv");
    // The static hook stands in for the file dialog and is cleared afterwards, so later uses get
    // the dialog again.
    PracticeProgressWindow::chooseExportFile = [&](QWidget *) { return file; };
    QTest::mouseClick(w->exportButton, Qt::LeftButton);
    PracticeProgressWindow::chooseExportFile = nullptr;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    EXPECT_EQ(lines.value(0), "chart,symbol,asked,right,accuracy %,recall now %,due,state");
    // The k row exactly once: four asked, three right, 75 per cent; only this prefix is checked,
    // since the row goes on with values not fixed here.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("Con,k,4,3,75,"); }), 1);
    // A sound never met: zero counts, empty percentages and due, state new.
    EXPECT_TRUE(lines.contains("Con,q,0,0,,,,new"));
    // Dated lines of totals: three asked and two right round to 67, four and three to 75.
    EXPECT_TRUE(lines.contains("2025-10-09,3,2,67"));
    EXPECT_TRUE(lines.contains("2025-10-10,4,3,75"));
}

} // namespace
