// Pictures of Practice: the choice of groups, a drill on a confused pair, a
// sound answered wrongly on the chart, the end of a session, and the progress
// window.
#include "foundation/ApplicationContext.h"
#include "foundation/ManualClock.h"
#include "shell/MainWindow.h"
#include "listening/PracticeSession.h"
#include "listening/TestHistory.h"
#include "listening/TestRun.h"
#include "listening/ui/PracticeProgressWindow.h"
#include "listening/ui/PracticeWindow.h"
#include "listening/ui/TestControl.h"
#include "charts/ui/ChartCanvas.h"
#include "support/Screenshot.h"
#include "support/ShippedSettings.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Screenshots, Practice)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    ManualClock clock;
    ScopedClock scoped(&clock);
    ScopedApplicationContext context;
    // Silent stand-ins for every chart sample: practice offers sounds by them.
    QTemporaryDir sounds;
    appContext().soundFolder = sounds.path() + QLatin1Char('/');
    // Creates one empty file for each sample that the AllCon and AllVow sounds name.
    for (const PracticeSound &s : PracticeSession::sounds({QStringLiteral("AllCon"), QStringLiteral("AllVow")}))
        QFile(appContext().soundFolder + s.sample).open(QIODevice::WriteOnly);
    TestControl::playHook = [](const QString &) {};

    MainWindow frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    {
        // Three days of vowels: most right, ɪ taken for i now and then.
        TestHistory history(frame.tests()->history().file());
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QStringList vowels = PracticeSession::chartSymbols(QStringLiteral("Vow"));
        int n = 0;
        for (int day = 3; day >= 1; --day)
            for (const QString &s : vowels) {
                if (s.isEmpty())
                    continue;
                TestAnswerRecord r;
                // n increases with every record, so the times are distinct and in order within
                // each day.
                r.time = now.addDays(-day).addSecs(n++);
                r.runStarted = now.addDays(-day);
                r.kind = TestAnswerRecord::kChart;
                r.source = QStringLiteral("AllVow");
                r.item = s;
                // n is already incremented here, so on day 3 every record with n mod 6 == 0 is
                // answered "i"; ɪ is always answered "i".
                r.answer = (s == QStringLiteral("ɪ") || (n % (day + 3) == 0)) ? QStringLiteral("i") : s;
                r.correct = r.answer == r.item;
                history.append(r);
            }
    }
    PracticeWindow *w = frame.tests()->showPractice();
    ASSERT_TRUE(w);
    for (int i = 0; i < w->groupList->count(); ++i)
        w->groupList->item(i)->setCheckState(i == 7 ? Qt::Checked : Qt::Unchecked); // All vowels
    QTest::qWait(50);
    EXPECT_GT(distinctColours(saveScreenshot(w, QStringLiteral("practice-setup"))), 10);

    QTest::mouseClick(w->startButton, Qt::LeftButton);
    bool drillShot = false, soundShot = false;
    // Answers at most 20 questions, stopping early once both pictures are taken.
    for (int round = 0; round < 20 && !(drillShot && soundShot); ++round) {
        const PracticeSession::Question q = w->session()->current();
        ASSERT_TRUE(q.isValid());
        if (q.isDrill() && !drillShot) {
            QTest::qWait(50);
            saveScreenshot(w, QStringLiteral("practice-drill"));
            drillShot = true;
        }
        if (q.isDrill()) {
            QTest::mouseClick(w->answerButton[0], Qt::LeftButton);
        } else {
            // The first sound question is answered with a neighbouring cell (cell 1 when the
            // answer is cell 0, otherwise cell − 1), so it is surely wrong; later ones are
            // answered right.
            const int cell = soundShot ? q.sound.cell : (q.sound.cell == 0 ? 1 : q.sound.cell - 1);
            QTest::mouseClick(w->canvas, Qt::LeftButton, {}, w->canvas->cellRect(cell).center());
            if (!soundShot) {
                QTest::qWait(50);
                EXPECT_GT(distinctColours(saveScreenshot(w, QStringLiteral("practice-sound-wrong"))), 10);
                soundShot = true;
            }
        }
        // Advancing the clock by kNextMs moves the window on to the next question.
        clock.advance(PracticeWindow::kNextMs);
    }
    EXPECT_TRUE(drillShot);
    EXPECT_TRUE(soundShot);
    // While the question page (index 1) is showing, every question is answered right until the
    // session ends.
    while (w->pages->currentIndex() == 1) {
        const PracticeSession::Question q = w->session()->current();
        if (q.isDrill())
            QTest::mouseClick(w->answerButton[0], Qt::LeftButton);
        else
            QTest::mouseClick(w->canvas, Qt::LeftButton, {}, w->canvas->cellRect(q.sound.cell).center());
        clock.advance(PracticeWindow::kNextMs);
    }
    QTest::qWait(50);
    saveScreenshot(w, QStringLiteral("practice-end"));

    PracticeProgressWindow *p = frame.tests()->showProgress();
    ASSERT_TRUE(p);
    p->showChart(QStringLiteral("Vow"));
    QTest::qWait(50);
    EXPECT_GT(distinctColours(saveScreenshot(p, QStringLiteral("practice-progress"))), 10);
    TestControl::playHook = nullptr;
}
