/*
 * Drives the main window through start-up, toolbar, menus, child windows, quit signals and
 * teardown, checking the application context, action states and the calls that children receive.
 * Most tests build a StartedFrame, which writes a settings file into a temporary program folder,
 * starts a frame on it under a manual clock, and on destruction closes the frame and empties the
 * shared word list catalogue. Children are FakeChild objects added through addFake; a test edits
 * their fields and emits stateChanged so the frame reads them again. Timers are driven by
 * advancing the manual clock, so timed behaviour is checked to the millisecond without waiting.
 */
#include "FakeChild.h"
#include "audio/AudioTestSupport.h"
#include "audio/WaveDevice.h"
#include "support/FullDisk.h"
#include "shell/HyperLinkLabel.h"
#include "foundation/ManualClock.h"
#include "foundation/WindowRegistry.h"
#include "foundation/SettingsFile.h"
#include "foundation/ClockTimer.h"
#include "shell/AboutDialog.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "wordlists/WordListCatalogue.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>

namespace {

// A program folder with a settings file, and a frame started on it.
struct StartedFrame {
    // The default settings give a slowed replay speed of 50. prepare runs after the settings file
    // is written and before the frame starts, so start-up already sees the files or folders it
    // places.
    explicit StartedFrame(const QByteArray &ini = "[Settings]\nSlowedReplaySpeed=50\n",
                          const std::function<void(TempProgramFolder &)> &prepare = {})
    {
        dir.write(QStringLiteral("Quillet.ini"), ini);
        if (prepare)
            prepare(dir);
        frame = std::make_unique<MainWindow>();
        // Points the frame's temporary folder into the test folder, where the recording file
        // ~ipa-wav.tmp is then expected.
        frame->tempFolderOverride = dir.path(QStringLiteral("tmp"));
        // The result is recorded, not asserted, so each test decides whether start-up must have
        // succeeded.
        started = frame->startup();
    }
    // Closes before destroying so the frame's close handling runs, which deletes a leftover
    // recording. It then clears the catalogue that several tests replace.
    ~StartedFrame()
    {
        if (frame)
            frame->close();
        frame.reset();
        wordListCatalogue().reset();
    }
    // setup runs before addChild, so the frame's first reading of the child's buttons, menus and
    // flags on activation already sees the test's values. The returned pointer is valid only while
    // the frame keeps the child.
    FakeChild *addFake(const QString &name, const std::function<void(FakeChild *)> &setup = {})
    {
        auto *c = new FakeChild(name);
        if (setup)
            setup(c);
        frame->addChild(c);
        return c;
    }
    ManualClock clock;
    // Installs clock as the program's clock for the whole test. Being declared after clock, it is
    // destroyed before the clock it points to.
    ScopedClock useClock{&clock};
    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    bool started = false;
};

// Every key, separators included, ends in ';', because visibility is checked by searching for the
// key followed by ';'.
const QString kVowelSet = QStringLiteral(
    "PlayOnly;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;RecSeparator;Test;TestSeparator;Exit;");

} // namespace

TEST(Startup, SetsApplicationStateAndShowsMainMenu)
{
    StartedFrame f("[Settings]\nSlowedReplaySpeed=66.5\n", [](TempProgramFolder &d) {
        d.write(QStringLiteral("Sounds/Con-00a.wav"), "x");
        d.write(QStringLiteral("tmp/~ipa-wav.tmp"), "old recording");
    });
    // prepare left an old recording in tmp, and start-up must delete it, as the check on
    // recordingFile's path below confirms.
    ASSERT_TRUE(f.started);
    EXPECT_EQ(appContext().settingsFile, f.dir.path(QStringLiteral("Quillet.ini")));
    EXPECT_EQ(appContext().soundFolder, f.dir.path(QStringLiteral("Sounds/")));
    // A fractional setting of 66.5 must become the whole number 66.
    EXPECT_EQ(appContext().slowedReplaySpeed, 66);
    EXPECT_EQ(appContext().tempFolder, f.dir.path(QStringLiteral("tmp/")));
    EXPECT_EQ(appContext().analysisListFile, f.dir.path(QStringLiteral("tmp/quillet.lst")));
    EXPECT_EQ(appContext().recordingFile, QStringLiteral("~ipa-wav.tmp"));
    EXPECT_EQ(appContext().templateWav, QStringLiteral("template.wav"));
    EXPECT_FALSE(QFile::exists(f.dir.path(QStringLiteral("tmp/~ipa-wav.tmp"))));
    EXPECT_TRUE(appContext().writeAccess);
    // Start-up probes write access with AccessTest.ini in the program folder and must remove the
    // probe once it has its answer.
    EXPECT_FALSE(QFile::exists(f.dir.path(QStringLiteral("AccessTest.ini"))));
    EXPECT_TRUE(f.frame->preferencesAction->isEnabled());
    EXPECT_TRUE(f.frame->editModeAction->isEnabled());
    ASSERT_NE(f.frame->menuWindow(), nullptr);
    EXPECT_EQ(f.frame->activeChild()->name(), QStringLiteral("frmMenu"));
    EXPECT_EQ(f.frame->toolbar, nullptr) << "made when a window first shows it, not at start-up";
    EXPECT_FALSE(f.frame->ctrlLaunch);
    EXPECT_FALSE(f.frame->comparing());

    // Closing deletes a recording made meanwhile.
    f.dir.write(QStringLiteral("tmp/~ipa-wav.tmp"), "new recording");
    f.frame->close();
    EXPECT_FALSE(QFile::exists(f.dir.path(QStringLiteral("tmp/~ipa-wav.tmp"))));
}

TEST(Startup, UnwritableProgramFolderOffersNoPreferencesAndLeavesNoProbe)
{
    // A folder in the probe's place makes the write fail even for root.
    StartedFrame f("", [](TempProgramFolder &d) { QDir().mkpath(d.path(QStringLiteral("AccessTest.ini"))); });
    // When the probe cannot be written, writeAccess is false, and both actions that would change
    // settings stay off.
    EXPECT_FALSE(appContext().writeAccess);
    EXPECT_FALSE(f.frame->preferencesAction->isEnabled());
    EXPECT_FALSE(f.frame->editModeAction->isEnabled());
}

TEST(Toolbar, ButtonSetsAndEnabling)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    EXPECT_EQ(MainWindow::buttonKeys().size(), 14);
    // The loop below checks every one of the fourteen keys. Each must be visible exactly when the
    // key followed by ';' appears in kVowelSet.
    frame->showTBarButtons(kVowelSet);
    EXPECT_TRUE(frame->toolbar->isVisible());
    for (const QString &key : MainWindow::buttonKeys())
        EXPECT_EQ(frame->button(key)->isVisible(), kVowelSet.contains(key + QLatin1Char(';'))) << key.toStdString();
    EXPECT_FALSE(frame->button(QStringLiteral("PlayInterVocalic"))->isVisible());

    frame->enableTBarButtons(kVowelSet);
    EXPECT_TRUE(frame->button(QStringLiteral("PlayOnly"))->isEnabled());
    EXPECT_FALSE(frame->button(QStringLiteral("PlayRec"))->isEnabled()); // no recording yet
    EXPECT_FALSE(frame->button(QStringLiteral("PlayRecSpeaker"))->isEnabled());
    EXPECT_FALSE(frame->button(QStringLiteral("StopRec"))->isEnabled()); // nothing down

    // A recording file in tmp is what enables PlayRec, and a held Record is what enables StopRec.
    // Both are set before enabling again, then Record is released so later checks start with
    // nothing down.
    f.dir.write(QStringLiteral("tmp/~ipa-wav.tmp"), "rec");
    frame->setButtonDown(QStringLiteral("Record"), true);
    frame->enableTBarButtons(kVowelSet);
    EXPECT_TRUE(frame->button(QStringLiteral("PlayRec"))->isEnabled());
    EXPECT_TRUE(frame->button(QStringLiteral("StopRec"))->isEnabled());
    frame->setButtonDown(QStringLiteral("Record"), false);

    // Enabling goes by list: a shown key that is not named, such as PlayOnly, is switched off.
    frame->enableTBarButtons(QStringLiteral("Test;"));
    EXPECT_TRUE(frame->button(QStringLiteral("Test"))->isEnabled());
    EXPECT_FALSE(frame->button(QStringLiteral("PlayOnly"))->isEnabled());
    // Hidden buttons keep their state for when they are shown again.
    QAction *inter = frame->button(QStringLiteral("PlayInterVocalic"));
    inter->setEnabled(true);
    frame->enableTBarButtons(QString());
    inter->setVisible(true);
    EXPECT_TRUE(inter->isEnabled());
    // showTBarButtons changes visibility only. Pitch and PlaySlow, left off by the lists above,
    // stay disabled.
    frame->showTBarButtons(kVowelSet);
    EXPECT_FALSE(frame->button(QStringLiteral("Pitch"))->isEnabled());
    EXPECT_FALSE(frame->button(QStringLiteral("PlaySlow"))->isEnabled());
}

TEST(Toolbar, MouseMoveStatusTextAndCtrlLaunch)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    frame->showTBarButtons(QStringLiteral(
        "PlayOnly;PlaySlow;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;RecSeparator;Pitch;PitchSeparator;Test;TestSeparator;Exit;"));
    frame->enableTBarButtons(QStringLiteral("PlayOnly;PlaySlow;Record;Pitch;Exit;"));
    // Lets the toolbar lay out so button geometries are valid before the mouse moves to their
    // centres.
    QApplication::processEvents();
    auto centre = [&](const QString &key) { return frame->buttonWidget(key)->geometry().center(); };

    QTest::mouseMove(frame->toolbar, centre(QStringLiteral("Record")));
    EXPECT_EQ(frame->statusText(), QStringLiteral(" Record For Comparison"));
    QTest::mouseMove(frame->toolbar, centre(QStringLiteral("PlaySlow")));
    // PlaySlow's status text is a lone space, which is distinct from the empty text shown past the
    // last button.
    EXPECT_EQ(frame->statusText(), QStringLiteral(" "));
    const QRect exitRect = frame->buttonWidget(QStringLiteral("Exit"))->geometry();
    // The point 40 pixels to the right of Exit is bare toolbar, which clears the status text to an
    // empty string.
    QTest::mouseMove(frame->toolbar, QPoint(exitRect.right() + 40, exitRect.center().y()));
    EXPECT_EQ(frame->statusText(), QString());

    QToolButton *slow = frame->buttonWidget(QStringLiteral("PlaySlow"));
    slow->setEnabled(true);
    // A Ctrl-click on PlaySlow sets ctrlLaunch, and a plain click on the same button clears it
    // again.
    QTest::mousePress(slow, Qt::LeftButton, Qt::ControlModifier, slow->rect().center());
    QTest::mouseRelease(slow, Qt::LeftButton, Qt::ControlModifier, slow->rect().center());
    EXPECT_TRUE(frame->ctrlLaunch);
    QTest::mousePress(slow, Qt::LeftButton, Qt::NoModifier, slow->rect().center());
    QTest::mouseRelease(slow, Qt::LeftButton, Qt::NoModifier, slow->rect().center());
    EXPECT_FALSE(frame->ctrlLaunch);
    // A press elsewhere leaves the flag alone.
    frame->ctrlLaunch = true;
    QToolButton *play = frame->buttonWidget(QStringLiteral("PlayOnly"));
    QTest::mousePress(play, Qt::LeftButton, Qt::NoModifier, play->rect().center());
    QTest::mouseRelease(play, Qt::LeftButton, Qt::NoModifier, play->rect().center());
    EXPECT_TRUE(frame->ctrlLaunch);
}

TEST(Frame, ChildProtocolActivationTimerAndExit)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    FakeChild *a = f.addFake(QStringLiteral("frmFakeA"));
    // Adding a child activates it at once, so its log starts with a single Activate.
    EXPECT_EQ(frame->activeChild(), a);
    EXPECT_EQ(a->calls, QStringList{QStringLiteral("Activate")});

    // Toolbar and menu commands go to the active child.
    frame->toolbarClick(QStringLiteral("PlayInterVocalic"));
    frame->playbackAction[0]->trigger();
    // mid(1) skips that Activate. The toolbar command arrives as Play 1 and the first Playback
    // menu item as Play 0.
    EXPECT_EQ(a->calls.mid(1), (QStringList{QStringLiteral("Play 1"), QStringLiteral("Play 0")}));

    // playTimer plays once per arming.
    a->calls.clear();
    // timer1 fires after exactly 500 ms of manual-clock time: nothing at 499, one Play 0 at 500.
    // It then stops itself, so 5000 ms more add nothing.
    frame->timer1->start(500);
    f.clock.advance(499);
    EXPECT_TRUE(a->calls.isEmpty());
    f.clock.advance(1);
    EXPECT_EQ(a->calls, QStringList{QStringLiteral("Play 0")});
    EXPECT_FALSE(frame->timer1->isActive());
    f.clock.advance(5000);
    EXPECT_EQ(a->calls.size(), 1);

    // Exit closes the active child only; the main menu comes back and hides the toolbar.
    frame->showTBarButtons(QStringLiteral("Exit;"));
    QPointer<QWidget> guard(a);
    frame->toolbarClick(QStringLiteral("Exit"));
    // The child goes by deferred deletion, so posted deletes are flushed before the guard is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull());
    ASSERT_NE(frame->activeChild(), nullptr);
    EXPECT_EQ(frame->activeChild()->name(), QStringLiteral("frmMenu"));
    EXPECT_FALSE(frame->toolbar->isVisible());
    EXPECT_TRUE(frame->testAction->isEnabled());
    EXPECT_TRUE(frame->isVisible());
    // With only the main menu left, Exit closes the frame.
    frame->toolbarClick(QStringLiteral("Exit"));
    EXPECT_FALSE(frame->isVisible());
}

TEST(Frame, UpdateTestAvailabilityFollowsActiveWindow)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    f.addFake(QStringLiteral("frmDispCon"));
    // The result follows the active child, the one added last. frmDispCon needs a matching sound
    // file in the sound folder before it allows a test.
    updateTestAvailability();
    EXPECT_FALSE(frame->testAction->isEnabled());
    EXPECT_FALSE(frame->button(QStringLiteral("Test"))->isEnabled());
    // Writing the sound file and pointing soundFolder at it is what turns the consonant chart's
    // test on.
    f.dir.write(QStringLiteral("Sounds/CON-01a.WAV"), "x");
    appContext().soundFolder = f.dir.path(QStringLiteral("Sounds/"));
    updateTestAvailability();
    EXPECT_TRUE(frame->testAction->isEnabled());
    f.addFake(QStringLiteral("frmDispAmerCon"));
    updateTestAvailability();
    // frmDispAmerCon stays off even with that file present, while frmWordList enables the Test
    // button.
    EXPECT_FALSE(frame->testAction->isEnabled());
    f.addFake(QStringLiteral("frmWordList"));
    updateTestAvailability();
    EXPECT_TRUE(frame->button(QStringLiteral("Test"))->isEnabled());
}

TEST(Frame, MenusHaveTheirCaptionsShortcutsAndInitialStates)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    // The Playback items carry F4 and F5 but start hidden. The same goes for print, export and
    // edit until a child asks for them.
    EXPECT_EQ(frame->playbackAction[0]->text(), QStringLiteral("&Playback"));
    EXPECT_EQ(frame->playbackAction[0]->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(frame->playbackAction[1]->shortcut(), QKeySequence(Qt::Key_F5));
    for (QAction *a : frame->playbackAction)
        EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(frame->exportBitmapAction->isVisible());
    EXPECT_FALSE(frame->printAction[0]->isVisible());
    EXPECT_FALSE(frame->editAction->isVisible());
    EXPECT_FALSE(frame->editFontsAction->isEnabled());
    EXPECT_FALSE(frame->testStopAction->isEnabled());
    EXPECT_TRUE(frame->testSetupAction->isEnabled());
    EXPECT_EQ(frame->brenlowConsMenu->actions().at(0)->text(), QStringLiteral("Americanist - &IPA"));
    EXPECT_EQ(frame->brenlowVowsMenu->actions().at(1)->text(), QStringLiteral("&Americanist Only"));
    EXPECT_EQ(frame->exitAction->text(), QStringLiteral("E&xit"));
}

TEST(MainMenu, WordListLinksScrollAndOpenOnce)
{
    // Seven registered lists, the third with an empty title, the last missing.
    StartedFrame f("", [](TempProgramFolder &d) {
        // Six files for seven entries: l6.xml is never written, so entry 6 is the missing one.
        for (int i = 0; i < 6; ++i)
            d.write(QStringLiteral("l%1.xml").arg(i), "<x/>");
    });
    // Replaces whatever start-up loaded with exactly these seven entries.
    wordListCatalogue() = WordListTable();
    for (int i = 0; i < 7; ++i)
        wordListCatalogue()->append({i == 2 ? QString() : QStringLiteral("List %1").arg(i), f.dir.path(QStringLiteral("l%1.xml").arg(i))});
    MainMenu *menu = f.frame->menuWindow();
    menu->setupWordListOptions();
    // shown lists the five link slots chartLink[4] to chartLink[8], with '-' for a hidden one.
    // Entry 2 has no title, so its slot is hidden but still takes its place.
    auto shown = [&] {
        QStringList s;
        for (int k = 4; k <= 8; ++k)
            s << (menu->chartLink[k]->isVisibleTo(menu) ? menu->chartLink[k]->text() : QStringLiteral("-"));
        return s.join(QLatin1Char(','));
    };
    EXPECT_EQ(shown(), QStringLiteral("List 0,List 1,-,List 3,List 4"));
    EXPECT_TRUE(menu->upDownLink[0]->isVisibleTo(menu));
    EXPECT_EQ(menu->chartLink[4]->toolTip(), QStringLiteral("Display List 0 Word List"));
    // Each down click moves the first shown entry by one, from 0 to 1 to 2. A third click leaves
    // firstWordList at 2, since seven entries in five slots can start no later than 7 - 5 = 2.
    menu->upDownLinkClicked(1);
    EXPECT_EQ(shown(), QStringLiteral("List 1,-,List 3,List 4,List 5"));
    menu->upDownLinkClicked(1);
    EXPECT_EQ(shown(), QStringLiteral("-,List 3,List 4,List 5,List 6"));
    EXPECT_FALSE(menu->chartLink[8]->isEnabled()); // its file is missing
    menu->upDownLinkClicked(1);
    EXPECT_EQ(menu->firstWordList, 2);
    // One up click moves back one, to entry 1.
    menu->upDownLinkClicked(0);
    EXPECT_EQ(shown(), QStringLiteral("List 1,-,List 3,List 4,List 5"));

    // The first link now opens catalogue entry 1; a second click brings it forward.
    // A stand-in word list window for this test only.
    int created = 0;
    const WindowRegistry::Factory real = WindowRegistry::find(QStringLiteral("frmWordList"));
    struct Restore {
        WindowRegistry::Factory factory;
        ~Restore()
        {
            if (factory)
                WindowRegistry::registerFactory(QStringLiteral("frmWordList"), factory);
            else
                WindowRegistry::unregister(QStringLiteral("frmWordList"));
        }
    } restore{real};
    WindowRegistry::registerFactory(QStringLiteral("frmWordList"), [&created] {
        ++created;
        return static_cast<QuilletChild *>(new FakeChild(QStringLiteral("frmWordList")));
    });
    // After scrolling, slot 4 shows catalogue entry 1, so the opened window's tag is "1".
    menu->chartLinkClicked(4);
    ASSERT_NE(f.frame->activeChild(), nullptr);
    EXPECT_EQ(f.frame->activeChild()->formTag(), QStringLiteral("1"));
    f.frame->openChildWindow(QStringLiteral("frmMenu")); // back to the menu is not a registered window
    // A second click on the same link finds the open window with tag 1 instead of creating
    // another, so created stays at 1.
    menu->chartLinkClicked(4);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(f.frame->activeChild()->formTag(), QStringLiteral("1"));
}

TEST(MainMenu, FewListsHideScrollLinks)
{
    StartedFrame f;
    // A single entry whose file does not exist: its link shows but is disabled, and with fewer
    // entries than slots neither scroll link appears.
    wordListCatalogue() = WordListTable{{QStringLiteral("A"), QStringLiteral("/nonexistent/a.xml")}};
    MainMenu *menu = f.frame->menuWindow();
    menu->setupWordListOptions();
    EXPECT_FALSE(menu->upDownLink[0]->isVisibleTo(menu));
    EXPECT_FALSE(menu->upDownLink[1]->isVisibleTo(menu));
    EXPECT_TRUE(menu->chartLink[4]->isVisibleTo(menu));
    EXPECT_FALSE(menu->chartLink[4]->isEnabled());
    EXPECT_FALSE(menu->chartLink[5]->isVisibleTo(menu));
    // An empty catalogue hides even the first link.
    wordListCatalogue().reset();
    menu->setupWordListOptions();
    EXPECT_FALSE(menu->chartLink[4]->isVisibleTo(menu));
}

TEST(About, VersionTextAndLegalNoticeBreaking)
{
    // A zero third number is left off. A non-zero one follows the second directly, with no dot, so
    // 3, 4, 2 gives 3.42.
    EXPECT_EQ(AboutDialog::versionText(3, 4, 0), QStringLiteral("Version 3.4"));
    EXPECT_EQ(AboutDialog::versionText(3, 4, 2), QStringLiteral("Version 3.42"));
    QFont font;
    QFontMetrics fm(font);
    const QString notice = QStringLiteral("  Copyright 2026 Someone. All rights reserved.  ");
    bool broken = true;
    // At width 10000 the trimmed notice fits one line and clears broken. At width 20 it breaks
    // after "Someone.", keeping that trailing space before the newline.
    EXPECT_EQ(AboutDialog::legalNoticeLines(notice, fm, 10000, &broken), notice.trimmed());
    EXPECT_FALSE(broken);
    EXPECT_EQ(AboutDialog::legalNoticeLines(notice, fm, 20, &broken),
              QStringLiteral("Copyright 2026 Someone. \nAll rights reserved."));
    EXPECT_TRUE(broken);
}

TEST(Frame, WindowMenuListsAndActivatesChildren)
{
    StartedFrame f;
    FakeChild *a = f.addFake(QStringLiteral("frmFakeA"));
    f.addFake(QStringLiteral("frmFakeB"));
    // The Window menu is filled on aboutToShow, so the signal is emitted by hand. It numbers the
    // main menu and both fakes from 1 and checks frmFakeB, the last one added.
    emit f.frame->windowMenu->aboutToShow();
    const QList<QAction *> items = f.frame->windowMenu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 Main Menu"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&2 frmFakeA"));
    EXPECT_TRUE(items[2]->isChecked());
    // Triggering an entry activates that child, which logs Activate.
    items[1]->trigger();
    EXPECT_EQ(f.frame->activeChild(), a);
    EXPECT_EQ(a->calls.last(), QStringLiteral("Activate"));
}

TEST(Frame, PullsToolbarMenusAndIndicatorFromTheActiveChild)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    // setup runs before adding, so the first activation already shows the vowel set and the print
    // and export items.
    FakeChild *chart = f.addFake(QStringLiteral("frmFakeChart"), [](FakeChild *c) {
        c->buttons = kVowelSet;
        c->menus = QuilletChild::Menu::PrintAndExport;
    });
    EXPECT_TRUE(frame->toolbar->isVisible());
    EXPECT_TRUE(frame->panStatus->isVisible());
    EXPECT_TRUE(frame->button(QStringLiteral("PlayOnly"))->isVisible());
    EXPECT_FALSE(frame->button(QStringLiteral("Pitch"))->isVisible());
    EXPECT_TRUE(frame->printAction[0]->isVisible());
    EXPECT_TRUE(frame->exportBitmapAction->isVisible());
    EXPECT_FALSE(frame->playbackAction[0]->isVisible());

    // The child changes its state and says so; the frame reads it again.
    chart->enabled = QStringLiteral("Test;Exit;");
    // Only the enabled list changed. Emitting stateChanged makes the frame reread it, which leaves
    // PlayOnly shown but disabled.
    emit chart->childSignals()->stateChanged();
    EXPECT_FALSE(frame->button(QStringLiteral("PlayOnly"))->isEnabled());
    EXPECT_TRUE(frame->button(QStringLiteral("Exit"))->isEnabled());

    // Adding a second child activates it and swaps the menus: print goes, while playback and edit
    // appear.
    FakeChild *list = f.addFake(QStringLiteral("frmFakeList"), [](FakeChild *c) {
        c->buttons = QStringLiteral("PlayOnly;PlaySlow;Pitch;Exit;");
        c->menus = QuilletChild::Menu::Playback | QuilletChild::Menu::Edit;
    });
    EXPECT_FALSE(frame->printAction[0]->isVisible());
    EXPECT_TRUE(frame->playbackAction[0]->isVisible());
    EXPECT_TRUE(frame->editAction->isVisible());
    EXPECT_FALSE(frame->editFontsAction->isEnabled());
    EXPECT_FALSE(frame->findChild<QAction *>(QStringLiteral("editModeIndicatorAction"))->isVisible());

    // Edit mode locks the File, Test and Window menus but leaves Help available.
    list->editMode = true;
    emit list->childSignals()->stateChanged();
    EXPECT_TRUE(frame->findChild<QAction *>(QStringLiteral("editModeIndicatorAction"))->isVisible());
    EXPECT_TRUE(frame->editFontsAction->isEnabled());
    EXPECT_EQ(frame->editModeAction->text(), QStringLiteral("&Exit Edit Mode"));
    EXPECT_FALSE(frame->fileAction->isEnabled());
    EXPECT_FALSE(frame->testAction->isEnabled());
    EXPECT_FALSE(frame->windowAction->isEnabled());
    EXPECT_TRUE(frame->helpAction->isEnabled());

    // A child that is not active changes nothing by signalling.
    chart->buttons = QStringLiteral("Exit;");
    // chart is no longer active, so its shorter list is ignored and the list child's Pitch stays
    // shown.
    emit chart->childSignals()->stateChanged();
    EXPECT_TRUE(frame->button(QStringLiteral("Pitch"))->isVisible());

    // The main menu hides the toolbar and the status bar again.
    frame->bringForward(frame->menuWindow());
    EXPECT_FALSE(frame->toolbar->isVisible());
    EXPECT_FALSE(frame->panStatus->isVisible());
    EXPECT_FALSE(frame->editAction->isVisible());
    // Bringing the main menu forward also releases the menus that edit mode had locked.
    EXPECT_TRUE(frame->fileAction->isEnabled());
}

TEST(Frame, AnswersTheChildsRequests)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    FakeChild *c = f.addFake(QStringLiteral("frmFake"));
    QuilletChildSignals *sig = c->childSignals();

    emit sig->statusTextChanged(QStringLiteral("Voiceless bilabial plosive"));
    EXPECT_EQ(frame->statusText(), QStringLiteral("Voiceless bilabial plosive"));

    // The play timer: armed, re-armed, disarmed, on the program's clock.
    emit sig->playTimerRequested(2000);
    f.clock.advance(1000);
    emit sig->playTimerRequested(2000); // starts the count again
    // Re-arming at 1000 moves the deadline to 3000: nothing has played by 2500, and one Play 0
    // comes at 3000.
    f.clock.advance(1500);
    EXPECT_FALSE(c->calls.contains(QStringLiteral("Play 0")));
    f.clock.advance(500);
    EXPECT_EQ(c->calls.count(QStringLiteral("Play 0")), 1);
    // Arming with 400 and then with -1 disarms the timer, so 1000 ms later there is still only one
    // play.
    emit sig->playTimerRequested(400);
    emit sig->playTimerRequested(-1);
    f.clock.advance(1000);
    EXPECT_EQ(c->calls.count(QStringLiteral("Play 0")), 1);

    // testTimerRequested arms timer2 with the requested interval. The test checks the timer but
    // never advances it.
    emit sig->testTimerRequested(2000);
    EXPECT_TRUE(frame->timer2->isActive());
    EXPECT_EQ(frame->timer2->interval(), 2000);

    bool stopped = false;
    // onStopTest is a hook the test replaces to see that stopTestRequested reaches the frame.
    frame->onStopTest = [&] { stopped = true; };
    emit sig->stopTestRequested();
    EXPECT_TRUE(stopped);

    QPointer<QWidget> guard(c);
    // closeRequested closes only this child. Once deferred deletes have run, the main menu is
    // active again.
    emit sig->closeRequested();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(frame->activeChild()->name(), QStringLiteral("frmMenu"));
}

TEST(Frame, EveryChildIsBorderlessWithoutSystemButtons)
{
    QFile shipped(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Uses the shipped settings so each window opens as it does in the program. NewUserAdvice is
    // then set to 0 before any window opens.
    StartedFrame f(shipped.readAll());
    writeIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));
    auto *frame = f.frame.get();
    frame->resize(900, 650);
    frame->show();
    // A minimal word list, one category with one word, is enough for openWordListWindow(0) to open
    // a window.
    f.dir.write(QStringLiteral("list.xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<IPAWordListDef><GeneralInfo><Title>T</Title>"
                "</GeneralInfo><Categories><Category Name=\"A\"><Word><Phonetic>pa</Phonetic></Word></Category>"
                "</Categories></IPAWordListDef>\n");
    wordListCatalogue() = WordListTable{{QStringLiteral("T"), f.dir.path(QStringLiteral("list.xml"))}};
    QList<QuilletChild *> opened;
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg"})
        opened << frame->openChildWindow(QString::fromLatin1(name));
    opened << frame->openWordListWindow(0);
    QApplication::processEvents();
    for (QuilletChild *c : opened) {
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->name().toStdString());
        frame->bringForward(c);
        auto *sub = qobject_cast<QMdiSubWindow *>(c->widget()->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->systemMenu(), nullptr);
        // A maximised child with system buttons puts them into the menu bar's corners.
        for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
            QWidget *w = frame->menuBar()->cornerWidget(corner);
            // Both corners are checked: a corner widget may exist, but it must not be visible.
            EXPECT_TRUE(!w || !w->isVisible());
        }
        // The child fills the workspace.
        EXPECT_EQ(sub->geometry(), frame->workspace()->viewport()->rect());
    }
}

// SIGTERM and SIGINT close the frame as File > Exit does, also once SDL has
// started for a sound: the recording goes, the settings stay.
TEST(QuitSignals, CloseTheFrameOnceASoundHasPlayed)
{
    // Each signal gets a fresh folder and frame. RepeatCount makes the settings hold a value whose
    // bytes must survive the quit.
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        StartedFrame f("[Settings]\nSlowedReplaySpeed=50\nRepeatCount=3\n");
        ASSERT_TRUE(f.started);
        ASSERT_TRUE(audiotest::writeSample(f.dir.path(QStringLiteral("Sounds/Con-00a.wav")), 2205));
        // Playing a sound first puts the frame in the state the test is about. The wave device is
        // closed again before the signal.
        playWaveFile(QStringLiteral("Con-00a.wav"));
        f.frame->waveDevice->close();
        f.dir.write(QStringLiteral("tmp/~ipa-wav.tmp"), "recording");
        const QByteArray settings = fileBytes(appContext().settingsFile);
        ASSERT_TRUE(f.frame->isVisible());
        ::raise(sig);
        // The signal is handled later, so the test polls for up to 5000 ms instead of checking at
        // once.
        EXPECT_TRUE(audiotest::waitUntil([&] { return !f.frame->isVisible(); }, 5000));
        EXPECT_FALSE(QFile::exists(f.dir.path(QStringLiteral("tmp/~ipa-wav.tmp"))));
        // The settings bytes captured before the signal must match exactly, so quitting writes
        // nothing to the settings file.
        EXPECT_EQ(fileBytes(appContext().settingsFile), settings);
    }
}

// A frame destroyed with children still open lets them go while it is whole,
// so nothing they send on their way out reaches a half-destroyed frame.
TEST(Frame, ChildrenGoBeforeTheFrameDoes)
{
    // Parting records in its destructor whether the frame instance still exists, then signals the
    // frame on its way out.
    struct Parting : FakeChild {
        Parting(const QString &n, bool &b) : FakeChild(n), frameThere(b) {}
        ~Parting() override
        {
            frameThere = MainWindow::instance() != nullptr;
            emit childSignals()->statusTextChanged(QStringLiteral("bye"));
            emit childSignals()->stateChanged();
        }
        bool &frameThere;
    };
    bool firstThere = false, secondThere = false;
    auto frame = std::make_unique<MainWindow>();
    frame->addChild(new Parting(QStringLiteral("frmDispCon"), firstThere));
    frame->addChild(new Parting(QStringLiteral("frmDispVow"), secondThere));
    // Destroying the frame destroys both children. Each one records true only if
    // MainWindow::instance was still set when it went.
    frame.reset();
    EXPECT_TRUE(firstThere);
    EXPECT_TRUE(secondThere);
    EXPECT_EQ(MainWindow::instance(), nullptr);
}

// 9105 x 6645 twips is the frame's outer size: the window manager's title
// bar and borders come off the inside, and the whole is centred.
TEST(Startup, FrameOuterSizeIncludesTheDecorations)
{
    StartedFrame f;
    ASSERT_TRUE(f.started);
    const QSize outer(twipsToPixelsX(9105), twipsToPixelsY(6645));
    EXPECT_EQ(f.frame->frameGeometry().size(), outer) << "no decorations here: inner = outer";
    // Margins of 4, 26, 4 and 4 take 4 + 4 = 8 off the width and 26 + 4 = 30 off the height.
    const QMargins decorations(4, 26, 4, 4);
    f.frame->applyOuterSize(decorations);
    EXPECT_EQ(f.frame->size(), QSize(outer.width() - 8, outer.height() - 30));
    if (QScreen *s = f.frame->screen()) {
        // The centre of the outer rectangle must lie within 2 pixels, in Manhattan distance, of
        // the centre of the screen's available area, which allows for halving odd sizes.
        const QPoint centre = f.frame->pos() + QPoint(outer.width() / 2, outer.height() / 2);
        EXPECT_LE((centre - s->availableGeometry().center()).manhattanLength(), 2);
    }
}
