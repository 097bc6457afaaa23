// The frame as a learner meets it: windows opened from the main menu by a
// click get their toolbar, menus and keys at once; windows come back whole
// after Ctrl+Tab or the Window menu; the recording commands are in reach of
// the keyboard; the focus goes back to the link a chart was opened from.
#include "shell/HyperLinkLabel.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "audio/AudioTestSupport.h"
#include "audio/WaveDevice.h"
#include "foundation/ApplicationContext.h"
#include "wordlists/WordListCatalogue.h"
#include "support/ShippedSettings.h"
#include "support/TempProgramFolder.h"
#include "charts/ui/ChartCanvas.h"
#include "charts/ui/ChartWindow.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A word list of two words, as the catalogue knows it.
QByteArray smallWordList()
{
    return "<?xml version='1.0'?><IPAWordListDef ID=\"Sample\"><GeneralInfo>"
           "<PhoneticFont><Name>BrenlowTarnbyIPA</Name><Size>14</Size><Bold>False</Bold><Italic>False</Italic></PhoneticFont>"
           "<OrthoFont><Name/><Size/><Bold>False</Bold><Italic>False</Italic></OrthoFont>"
           "<GlossFont><Name/><Size/><Bold>False</Bold><Italic>True</Italic></GlossFont>"
           "<DialectFont><Name/><Size/><Bold>False</Bold><Italic>False</Italic></DialectFont>"
           "<SoundPath></SoundPath><GraphicPath/></GeneralInfo><Categories>"
           "<Category>Vowels<Word><Pitch/><Phonetic>p\xc9\xaat</Phonetic><Orthographic/><Gloss>pit</Gloss><Dialect/>"
           "<SoundFile>pit.wav</SoundFile><GraphicFile/></Word>"
           "<Word><Pitch/><Phonetic>p\xc9\x9bt</Phonetic><Orthographic/><Gloss>pet</Gloss><Dialect/>"
           "<SoundFile>pet.wav</SoundFile><GraphicFile/></Word></Category>"
           "</Categories></IPAWordListDef>";
}

// The frame started on the shipped settings, active as the learner's window is.
struct LearnerFrame {
    LearnerFrame()
    {
        useShippedSettings(dir);
        dir.write(QStringLiteral("words.xml"), smallWordList());
        frame = std::make_unique<MainWindow>();
        frame->tempFolderOverride = dir.path(QStringLiteral("tmp"));
        started = frame->startup();
        wordListCatalogue() = WordListTable{{QStringLiteral("Small Words"), dir.path(QStringLiteral("words.xml"))}};
        frame->menuWindow()->setupWordListOptions();
        frame->activateWindow();
        QApplication::setActiveWindow(frame.get());
        QApplication::processEvents();
    }
    ~LearnerFrame()
    {
        frame->close();
        frame.reset();
        wordListCatalogue().reset();
    }
    MainMenu *menu() const { return frame->menuWindow(); }
    void clickLink(int i)
    {
        HyperLinkLabel *link = menu()->chartLink[i];
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QApplication::processEvents();
    }

    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    bool started = false;
};

} // namespace

// A word list opened by a click on its link shows its toolbar, Edit menu,
// Playback entries and status bar at once, and F4 and F5 act on it.
TEST(LearnerPaths, WordListOpenedFromTheMainMenuIsActiveAtOnce)
{
    LearnerFrame f;
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.menu()->chartLink[4]->isEnabled());
    f.clickLink(4);
    QuilletChild *c = f.frame->activeChild();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->name(), QStringLiteral("frmWordList"));

    EXPECT_TRUE(f.frame->toolbar->isVisible()) << "no toolbar";
    EXPECT_TRUE(f.frame->button(QStringLiteral("PlayOnly"))->isVisible());
    EXPECT_TRUE(f.frame->editAction->isVisible()) << "no Edit menu";
    EXPECT_TRUE(f.frame->playbackAction[0]->isVisible()) << "no Playback entry";
    EXPECT_TRUE(f.frame->playbackAction[1]->isVisible()) << "no Slowed Playback entry";
    EXPECT_TRUE(f.frame->panStatus->isVisible()) << "no status bar";

    int plays = 0, slowPlays = 0;
    QObject::connect(f.frame->playbackAction[0], &QAction::triggered, [&] { ++plays; });
    QObject::connect(f.frame->playbackAction[1], &QAction::triggered, [&] { ++slowPlays; });
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : f.frame.get();
    QTest::keyClick(focus, Qt::Key_F4);
    QTest::keyClick(focus, Qt::Key_F5);
    EXPECT_EQ(plays, 1) << "F4 did nothing";
    EXPECT_EQ(slowPlays, 1) << "F5 did nothing";
}

namespace {

QMdiSubWindow *subOf(QuilletChild *c)
{
    return c ? qobject_cast<QMdiSubWindow *>(c->widget()->parentWidget()) : nullptr;
}

// Shown whole: maximised and filling the workspace.
::testing::AssertionResult whole(MainWindow *frame, QuilletChild *c)
{
    QMdiSubWindow *sub = subOf(c);
    if (!sub)
        return ::testing::AssertionFailure() << "not in the frame";
    const QSize room = frame->workspace()->viewport()->size();
    if (!sub->isMaximized() || sub->size() != room)
        return ::testing::AssertionFailure() << c->name().toStdString() << " is " << sub->width() << "x"
                                             << sub->height() << (sub->isMaximized() ? " maximised" : " normal")
                                             << " in a workspace of " << room.width() << "x" << room.height();
    return ::testing::AssertionSuccess();
}

// The frame shown and active, with two Americanist charts open from the
// main menu's pop-ups (their vowels, their other symbols).
void openAmericanistWindows(LearnerFrame &f, QuilletChild **vowels, QuilletChild **other)
{
    ASSERT_TRUE(f.started);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    QApplication::setActiveWindow(f.frame.get());
    QAction *vowelEntry = f.frame->brenlowVowsMenu->findChild<QAction *>(QStringLiteral("frmDispAmerVow"));
    ASSERT_TRUE(vowelEntry);
    vowelEntry->trigger();
    f.frame->bringForward(f.menu());
    f.clickLink(14);
    *vowels = f.frame->findChildWindow(QStringLiteral("frmDispAmerVow"));
    *other = f.frame->findChildWindow(QStringLiteral("frmDispAmerOther2"));
    ASSERT_TRUE(*vowels && *other);
}

} // namespace

// The Americanist windows come back whole from Ctrl+Tab and from the Window
// menu, however often the learner goes round.
TEST(LearnerPaths, AmericanistWindowsComeBackWholeAfterCtrlTabAndTheWindowMenu)
{
    LearnerFrame f;
    QuilletChild *vowels = nullptr, *other = nullptr;
    ASSERT_NO_FATAL_FAILURE(openAmericanistWindows(f, &vowels, &other));
    // And a chart.
    f.frame->bringForward(f.menu());
    f.clickLink(1);

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : f.frame->workspace();
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_Control);
        QApplication::processEvents();
        QuilletChild *c = f.frame->activeChild();
        ASSERT_TRUE(c);
        EXPECT_TRUE(whole(f.frame.get(), c));
    }
    for (int round = 0; round < 2; ++round)
        for (QuilletChild *c : {vowels, other}) {
            SCOPED_TRACE(c->name().toStdString());
            emit f.frame->windowMenu->aboutToShow();
            QAction *entry = nullptr;
            for (QAction *a : f.frame->windowMenu->actions())
                if (a->text().endsWith(c->widget()->windowTitle()))
                    entry = a;
            ASSERT_TRUE(entry);
            entry->trigger();
            QApplication::processEvents();
            EXPECT_EQ(f.frame->activeChild(), c);
            EXPECT_TRUE(whole(f.frame.get(), c));
        }
}

// From the main menu (which hides the toolbar, so the workspace grows) back
// to an Americanist window by the Window menu, opened and chosen with the
// mouse, or by Ctrl+Tab: the window comes back whole, not at its snapped
// size in the corner.
TEST(LearnerPaths, AmericanistWindowComesBackWholeFromTheMainMenuByTheWindowMenu)
{
    LearnerFrame f;
    QuilletChild *vowels = nullptr, *other = nullptr;
    ASSERT_NO_FATAL_FAILURE(openAmericanistWindows(f, &vowels, &other));

    const auto choose = [&](QuilletChild *c) {
        QMenuBar *bar = f.frame->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(f.frame->windowMenu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.frame->windowMenu->isVisible(); }));
        QAction *entry = nullptr;
        for (QAction *a : f.frame->windowMenu->actions())
            if (a->text().endsWith(c->widget()->windowTitle()))
                entry = a;
        ASSERT_TRUE(entry) << c->name().toStdString();
        QTest::mouseClick(f.frame->windowMenu, Qt::LeftButton, {}, f.frame->windowMenu->actionGeometry(entry).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.frame->windowMenu->isVisible(); }));
        QApplication::processEvents();
    };
    QuilletChild *menu = f.menu();
    for (int round = 0; round < 2; ++round)
        for (QuilletChild *c : {vowels, menu, other, menu}) {
            SCOPED_TRACE(c->name().toStdString() + " in round " + std::to_string(round));
            ASSERT_NO_FATAL_FAILURE(choose(c));
            EXPECT_EQ(f.frame->activeChild(), c);
            EXPECT_TRUE(whole(f.frame.get(), c));
        }
    // And from the main menu back by Ctrl+Tab, Ctrl held down as a hand does.
    for (QuilletChild *c : {vowels, other, vowels}) {
        SCOPED_TRACE(c->name().toStdString() + " by Ctrl+Tab");
        ASSERT_NO_FATAL_FAILURE(choose(c));
        ASSERT_NO_FATAL_FAILURE(choose(menu));
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : f.frame.get();
        QTest::keyPress(focus, Qt::Key_Control);
        QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_Control);
        QApplication::processEvents();
        EXPECT_EQ(f.frame->activeChild(), c);
        EXPECT_TRUE(whole(f.frame.get(), c));
    }
}

// Record, Play Recording and Compare are in the File menu with keys, as
// their toolbar buttons are shown and enabled; F6 starts a recording and
// stops it again.
TEST(LearnerPaths, RecordingCommandsHaveMenuEntriesAndKeys)
{
    using namespace audiotest;
    DiskAudio disk;
    writeRawFloat(disk.inFile(), std::vector<float>(22050, 0.25f));
    LearnerFrame f;
    ASSERT_TRUE(f.started);
    appContext().templateWav = QStringLiteral("template.wav");
    ASSERT_TRUE(writeWave(f.dir.path(QStringLiteral("Sounds/template.wav")), 22050, 1,
                          SF_FORMAT_WAV | SF_FORMAT_PCM_16, std::vector<float>(2205, 0.0f)));
    const char *const entries[] = {"recordAction", "playRecAction", "playRecSpeakerAction"};
    const Qt::Key keys[] = {Qt::Key_F6, Qt::Key_F7, Qt::Key_F8};
    auto entry = [&](int i) { return f.frame->findChild<QAction *>(QString::fromLatin1(entries[i])); };
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(entry(i)) << entries[i];
        EXPECT_EQ(entry(i)->shortcut(), QKeySequence(keys[i]));
        EXPECT_TRUE(f.frame->fileMenu->actions().contains(entry(i))) << entries[i];
        EXPECT_FALSE(entry(i)->isVisible()) << "the main menu records nothing";
    }

    f.menu()->chartLink[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.menu()->chartLink[1], Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(f.frame->activeChild()->name(), QStringLiteral("frmDispVow"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(entry(i)->isVisible()) << entries[i];
        EXPECT_EQ(entry(i)->isEnabled(), i == 0) << entries[i] << ": nothing recorded yet";
    }

    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, Qt::Key_F6);
    EXPECT_TRUE(f.frame->isButtonDown(QStringLiteral("Record")));
    EXPECT_EQ(f.frame->waveDevice->mode(), WaveDevice::Recording);
    EXPECT_TRUE(entry(0)->isChecked());
    ASSERT_TRUE(waitUntil([&] { return f.frame->waveDevice->capturedMs() >= 300; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_FALSE(f.frame->isButtonDown(QStringLiteral("Record")));
    EXPECT_NE(f.frame->waveDevice->mode(), WaveDevice::Recording);
    EXPECT_TRUE(QFile::exists(appContext().tempFolder + appContext().recordingFile));
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(entry(i)->isEnabled()) << entries[i] << ": a recording to play";
}

// The Americanist pop-up taken from the keyboard opens at its link, not
// where the pointer happens to be; and the focus comes back to the link a
// chart was opened from when the chart closes.
TEST(LearnerPaths, KeyboardLinksOpenThePopupAtTheLinkAndGetTheFocusBack)
{
    LearnerFrame f;
    ASSERT_TRUE(f.started);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    QApplication::setActiveWindow(f.frame.get());
    HyperLinkLabel *link = f.menu()->chartLink[12];
    QCursor::setPos(f.frame->mapToGlobal(QPoint(5, 5))); // far from the link
    QPoint popupAt(-1, -1);
    QTimer::singleShot(0, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popupAt = popup->pos();
            popup->close();
        }
    });
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Return);
    const QPoint under = link->mapToGlobal(QPoint(0, link->height()));
    EXPECT_LE((popupAt - under).manhattanLength(), 4)
        << "popup at " << popupAt.x() << "," << popupAt.y() << ", link at " << under.x() << "," << under.y();

    for (int i : {0, 2, 1}) {
        SCOPED_TRACE(i);
        HyperLinkLabel *chart = f.menu()->chartLink[i];
        chart->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chart, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_NE(f.frame->activeChild(), f.menu());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        ASSERT_EQ(f.frame->activeChild(), f.menu());
        EXPECT_EQ(QApplication::focusWidget(), chart)
            << "focus on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    }
}


namespace {

bool soundLibraryLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSDL2");
}

} // namespace

// The start-up loads no sound library; the learner's first click on a
// vowel then loads it and the sample is heard, value for value, through
// SDL's disk driver. Run as a fresh copy of this program (the test below),
// so no earlier test has loaded the library.
TEST(LearnerPaths, DISABLED_FirstVowelClickAfterStartChild)
{
    using namespace audiotest;
    DiskAudio disk;
    LearnerFrame f;
    ASSERT_TRUE(f.started);
    EXPECT_FALSE(soundLibraryLoaded()) << "loaded at start-up";
    const std::vector<float> sample = knownSamples(22050 / 5, 1, 16, 523.0);
    ASSERT_TRUE(writeWave(appContext().soundFolder + QStringLiteral("Vow-12W.wav"), 22050, 1,
                          SF_FORMAT_WAV | SF_FORMAT_PCM_16, sample));
    f.clickLink(1);
    ASSERT_EQ(f.frame->activeChild()->name(), QStringLiteral("frmDispVow"));
    EXPECT_FALSE(soundLibraryLoaded()) << "loaded before anything plays";

    auto *chart = dynamic_cast<ChartWindow *>(f.frame->activeChild());
    ASSERT_TRUE(chart);
    QTest::mouseClick(chart->canvas(), Qt::LeftButton, {}, chart->canvas()->cellRect(12).center());
    EXPECT_TRUE(soundLibraryLoaded());
    ASSERT_TRUE(waitUntil([] { return programWaveDevice()->drained(); }));
    programWaveDevice()->releaseAudio();
    const std::vector<float> out = readRawFloat(disk.outFile());
    size_t start = 0;
    while (start < out.size() && out[start] == 0.0f)
        ++start;
    ASSERT_GE(out.size() - start, sample.size()) << "the sample did not reach the device";
    for (size_t i = 0; i < sample.size(); ++i)
        ASSERT_EQ(out[start + i], sample[i]) << "sample " << i;
}

TEST(LearnerPaths, FirstVowelClickAfterStartIsHeard)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=LearnerPaths.DISABLED_FirstVowelClickAfterStartChild")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
