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
    ASSERT_NO_FATAL_FAILURE(UseShippedSettings(dir));
    ManualClock clock;
    ScopedClock scoped(&clock);
    InitTestGroups();
    TestControl::PlayHook = [](const QString &) {};
    const QString savedSounds = gsSoundPath;
    // Silent stand-ins for the samples: the groups are offered by them.
    QTemporaryDir sounds;
    gsSoundPath = sounds.path() + QLatin1Char('/');
    for (int i = 0; i < 84; ++i)
        if (i < 58 || i > 64)
            QFile(gsSoundPath + TestRun::SampleName(QStringLiteral("AllCon"), i)).open(QIODevice::WriteOnly);
    for (int i = 0; i < 28; ++i)
        QFile(gsSoundPath + TestRun::SampleName(QStringLiteral("AllVow"), i)).open(QIODevice::WriteOnly);

    MainWindow frame;
    frame.resize(TwipsToPixelsX(9105), TwipsToPixelsY(6645));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    {
        TestSetupDialog dlg(nullptr, &frame);
        dlg.show();
        QTest::qWait(100);
        EXPECT_FALSE(QImage(SaveScreenshot(&dlg, QStringLiteral("test-setup"))).isNull());
    }
    {
        // The word list tab with one list to test and one with too few sounds.
        const std::optional<WordListTable> saved = gaWordLists;
        QTemporaryDir lists;
        QDir(lists.path()).mkpath(QStringLiteral("a"));
        QDir(lists.path()).mkpath(QStringLiteral("b"));
        gaWordLists = WordListTable{
            {QStringLiteral("Minimal Pairs"), WriteTestWordList(lists.filePath(QStringLiteral("a")), QStringLiteral("Minimal Pairs"), 6, 6)},
            {QStringLiteral("Tones"), WriteTestWordList(lists.filePath(QStringLiteral("b")), QStringLiteral("Tones"), 6, 2)}};
        TestSetupDialog dlg(nullptr, &frame);
        ASSERT_TRUE(dlg.WordListTabShown());
        dlg.SSTab1->setCurrentIndex(1);
        dlg.show();
        QTest::qWait(100);
        EXPECT_FALSE(QImage(SaveScreenshot(&dlg, QStringLiteral("test-setup-wordlist"))).isNull());
        gaWordLists = saved;
    }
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
        gsTestGroup = QString::fromLatin1(s.group);
        gaTestItems = gcolTestGroups.value(gsTestGroup);
        gaTestResults = {QVector<int8_t>(gaTestItems.size(), 2), QVector<int8_t>(gaTestItems.size(), 2)};
        giTestLayout = int16_t(s.layout);
        gsTestForm = QStringLiteral("frmDispCon");
        gsTestWordList.clear();
        frame.StartTest();
        auto *w = dynamic_cast<ChartWindow *>(frame.FindChild(gsTestForm));
        ASSERT_TRUE(w);
        clock.Advance(TestRun::kAnswerMs); // the first item plays
        if (s.answer)
            QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, w->Canvas()->CellRect(giTestItem).center());
        else
            clock.Advance(TestRun::kAnswerMs);
        QTest::qWait(100);
        EXPECT_FALSE(QImage(SaveScreenshot(w, QString::fromLatin1(s.file))).isNull());
        frame.mnuTestStopAction->trigger();
    }
    QApplication::processEvents();
    if (TestResultsWindow *r = frame.Tests()->ResultsWindow())
        r->close();

    // A scripted fricatives test: some sounds taken for their neighbours,
    // some right, some missed; the results window follows the stop.
    gsTestGroup = QStringLiteral("FricCon");
    gaTestItems = gcolTestGroups.value(gsTestGroup);
    gaTestResults = {QVector<int8_t>(gaTestItems.size(), 2), QVector<int8_t>(gaTestItems.size(), 2)};
    giTestLayout = 0;
    frame.StartTest();
    auto *w = dynamic_cast<ChartWindow *>(frame.FindChild(gsTestForm));
    ASSERT_TRUE(w);
    const auto click = [w](int cell) {
        QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, w->Canvas()->CellRect(cell).center());
    };
    clock.Advance(TestRun::kAnswerMs);
    for (int i = 0; i < 40; ++i) {
        const int item = giTestItem;
        clock.Advance(600 + 97 * (i % 13));
        if (i % 5 == 4) {
            clock.Advance(TestRun::kAnswerMs * 2);
            continue;
        }
        if (i % 3 != 1)
            click(item % 2 ? item - 1 : item + 1); // voiced for voiceless and back
        click(item);
        clock.Advance(TestRun::kPauseMs);
    }
    frame.mnuTestStopAction->trigger();
    QApplication::processEvents();
    TestResultsWindow *r = frame.Tests()->ResultsWindow();
    ASSERT_TRUE(r);
    QTest::qWait(100);
    EXPECT_GT(r->lstConfusions->count(), 1);
    EXPECT_GT(DistinctColours(SaveScreenshot(r, QStringLiteral("test-results"))), 20);
    r->close();
    TestControl::PlayHook = nullptr;
    gsSoundPath = savedSounds;
}
