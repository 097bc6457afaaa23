// Pictures of a chart listening test: the consonant chart as answer board in
// both layouts (a smile, then a reveal), and the setup dialog.
#include "foundation/ManualClock.h"
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "shell/MainWindow.h"
#include "charts/ui/ChartWindow.h"
#include "listening/TestRun.h"
#include "listening/TestSession.h"
#include "listening/TestGroups.h"
#include "listening/ui/TestControl.h"
#include "listening/ui/TestResultsWindow.h"
#include "listening/ui/TestSetupDialog.h"
#include "listening/TestWordList.h"
#include "wordlists/WordListCatalogue.h"
#include "support/Screenshot.h"
#include "support/ShippedSettings.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Screenshots, ChartListeningTest)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    ManualClock clock;
    ScopedClock scoped(&clock);
    TestControl::playHook = [](const QString &) {};
    ScopedApplicationContext context;
    // Silent stand-ins for the samples: the groups are offered by them.
    QTemporaryDir sounds;
    appContext().soundFolder = sounds.path() + QLatin1Char('/');
    // This creates empty files for AllCon samples 0–57 and 65–83 (77 in all), leaving indices
    // 58–64 with no file.
    for (int i = 0; i < 84; ++i)
        if (i < 58 || i > 64)
            QFile(appContext().soundFolder + TestRun::sampleName(QStringLiteral("AllCon"), i)).open(QIODevice::WriteOnly);
    for (int i = 0; i < 28; ++i)
        QFile(appContext().soundFolder + TestRun::sampleName(QStringLiteral("AllVow"), i)).open(QIODevice::WriteOnly);

    MainWindow frame;
    // 9105 × 6645 twips are converted to pixels for the frame's size.
    frame.resize(twipsToPixelsX(9105), twipsToPixelsY(6645));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    {
        TestSetupDialog dlg(frame.tests()->session(), nullptr, &frame);
        dlg.show();
        QTest::qWait(100);
        EXPECT_FALSE(QImage(saveScreenshot(&dlg, QStringLiteral("test-setup"))).isNull());
    }
    {
        // The word list tab with one list to test and one with too few sounds.
        const std::optional<WordListTable> saved = wordListCatalogue();
        QTemporaryDir lists;
        QDir(lists.path()).mkpath(QStringLiteral("a"));
        QDir(lists.path()).mkpath(QStringLiteral("b"));
        wordListCatalogue() = WordListTable{
            {QStringLiteral("Minimal Pairs"), writeTestWordList(lists.filePath(QStringLiteral("a")), QStringLiteral("Minimal Pairs"), 6, 6)},
            {QStringLiteral("Tones"), writeTestWordList(lists.filePath(QStringLiteral("b")), QStringLiteral("Tones"), 6, 2)}};
        TestSetupDialog dlg(frame.tests()->session(), nullptr, &frame);
        ASSERT_TRUE(dlg.wordListTabShown());
        dlg.tabs->setCurrentIndex(1);
        dlg.show();
        QTest::qWait(100);
        EXPECT_FALSE(QImage(saveScreenshot(&dlg, QStringLiteral("test-setup-wordlist"))).isNull());
        wordListCatalogue() = saved;
    }
    // Each row names the picture, the group tested, the chart layout, and whether the item is
    // answered by a click or left to time out.
    const struct {
        const char *file;
        const char *group;
        int layout;
        bool answer;
    } shots[] = {{"test-consonants-ipa-smile", "FricCon", 0, true},
                 {"test-consonants-brief-reveal", "PlosCon", 1, false},
                 {"test-consonants-brief-allcon", "AllCon", 1, true}};
    for (const auto &s : shots) {
        SCOPED_TRACE(s.file);
        frame.tests()->session().group = QString::fromLatin1(s.group);
        frame.tests()->session().items = testGroups().value(frame.tests()->session().group);
        // There are two result vectors, each with one entry per item in the chosen group, all set
        // to 2.
        frame.tests()->session().results = {QVector<int8_t>(frame.tests()->session().items.size(), 2), QVector<int8_t>(frame.tests()->session().items.size(), 2)};
        frame.tests()->session().layout = int16_t(s.layout);
        frame.tests()->session().form = QStringLiteral("frmDispCon");
        frame.tests()->session().wordList.clear();
        frame.startTest();
        auto *w = dynamic_cast<ChartWindow *>(frame.findChildWindow(frame.tests()->session().form));
        ASSERT_TRUE(w);
        clock.advance(TestRun::kAnswerMs); // the first item plays
        if (s.answer)
            QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, w->canvas()->cellRect(frame.tests()->session().item).center());
        else
            clock.advance(TestRun::kAnswerMs);
        QTest::qWait(100);
        EXPECT_FALSE(QImage(saveScreenshot(w, QString::fromLatin1(s.file))).isNull());
        frame.testStopAction->trigger();
    }
    QApplication::processEvents();
    // Closes the results window if stopping the test opened one, so it does not linger into the
    // scripted run.
    if (TestResultsWindow *r = frame.tests()->resultsWindow())
        r->close();

    // A scripted fricatives test: some sounds taken for their neighbours,
    // some right, some missed; the results window follows the stop.
    frame.tests()->session().group = QStringLiteral("FricCon");
    frame.tests()->session().items = testGroups().value(frame.tests()->session().group);
    frame.tests()->session().results = {QVector<int8_t>(frame.tests()->session().items.size(), 2), QVector<int8_t>(frame.tests()->session().items.size(), 2)};
    frame.tests()->session().layout = 0;
    frame.startTest();
    auto *w = dynamic_cast<ChartWindow *>(frame.findChildWindow(frame.tests()->session().form));
    ASSERT_TRUE(w);
    const auto click = [w](int cell) {
        QTest::mouseClick(w->canvas(), Qt::LeftButton, {}, w->canvas()->cellRect(cell).center());
    };
    clock.advance(TestRun::kAnswerMs);
    for (int i = 0; i < 40; ++i) {
        const int item = frame.tests()->session().item;
        // Each answer waits a varying delay of 600 + 97·(i mod 13) ms, from 600 to 1764 ms, so
        // response times differ.
        clock.advance(600 + 97 * (i % 13));
        // Rounds 4, 9, …, 39 (8 of the 40) go unanswered through two answer periods and count as
        // missed.
        if (i % 5 == 4) {
            clock.advance(TestRun::kAnswerMs * 2);
            continue;
        }
        // When i mod 3 is not 1 (for example i = 0), the neighbouring cell is clicked first: an
        // odd item gets item − 1 and an even item gets item + 1, then the right cell.
        if (i % 3 != 1)
            click(item % 2 ? item - 1 : item + 1); // voiced for voiceless and back
        click(item);
        clock.advance(TestRun::kPauseMs);
    }
    frame.testStopAction->trigger();
    QApplication::processEvents();
    TestResultsWindow *r = frame.tests()->resultsWindow();
    ASSERT_TRUE(r);
    QTest::qWait(100);
    // At least two kinds of confusion must be listed, which the neighbour clicks above produce.
    EXPECT_GT(r->confusionsList->count(), 1);
    EXPECT_GT(distinctColours(saveScreenshot(r, QStringLiteral("test-results"))), 20);
    r->close();
    TestControl::playHook = nullptr;
}
