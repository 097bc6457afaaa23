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
    explicit StartedFrame(const QByteArray &ini = "[Settings]\nSlowedReplaySpeed=50\n",
                          const std::function<void(TempProgramFolder &)> &prepare = {})
    {
        dir.write(QStringLiteral("Quillet.ini"), ini);
        if (prepare)
            prepare(dir);
        frame = std::make_unique<MainWindow>();
        frame->TempFolderOverride = dir.path(QStringLiteral("tmp"));
        started = frame->Startup();
    }
    ~StartedFrame()
    {
        if (frame)
            frame->close();
        frame.reset();
        gaWordLists.reset();
    }
    FakeChild *AddFake(const QString &name, const std::function<void(FakeChild *)> &setup = {})
    {
        auto *c = new FakeChild(name);
        if (setup)
            setup(c);
        frame->AddChild(c);
        return c;
    }
    ManualClock clock;
    ScopedClock useClock{&clock};
    TempProgramFolder dir;
    std::unique_ptr<MainWindow> frame;
    bool started = false;
};

const QString kVowelSet = QStringLiteral(
    "PlayOnly;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;RecSeparator;Test;TestSeparator;Exit;");

} // namespace

TEST(Startup, SetsApplicationStateAndShowsMainMenu)
{
    StartedFrame f("[Settings]\nSlowedReplaySpeed=66.5\n", [](TempProgramFolder &d) {
        d.write(QStringLiteral("Sounds/Con-00a.wav"), "x");
        d.write(QStringLiteral("tmp/~ipa-wav.tmp"), "old recording");
    });
    ASSERT_TRUE(f.started);
    EXPECT_EQ(gsIniFile, f.dir.path(QStringLiteral("Quillet.ini")));
    EXPECT_EQ(gsSoundPath, f.dir.path(QStringLiteral("Sounds/")));
    EXPECT_EQ(giSlowedReplaySpeed, 66);
    EXPECT_EQ(gsTempPath, f.dir.path(QStringLiteral("tmp/")));
    EXPECT_EQ(gsOndrelListFile, f.dir.path(QStringLiteral("tmp/quillet.lst")));
    EXPECT_EQ(gsRecordingFile, QStringLiteral("~ipa-wav.tmp"));
    EXPECT_EQ(gsTemplateWav, QStringLiteral("template.wav"));
    EXPECT_FALSE(QFile::exists(f.dir.path(QStringLiteral("tmp/~ipa-wav.tmp"))));
    EXPECT_TRUE(gbWriteAccess);
    EXPECT_FALSE(QFile::exists(f.dir.path(QStringLiteral("AccessTest.ini"))));
    EXPECT_TRUE(f.frame->mnuPreferences->isEnabled());
    EXPECT_TRUE(f.frame->mnuEditMode->isEnabled());
    ASSERT_NE(f.frame->MenuWindow(), nullptr);
    EXPECT_EQ(f.frame->ActiveChild()->Name(), QStringLiteral("frmMenu"));
    EXPECT_FALSE(f.frame->TBar->isVisible());
    EXPECT_FALSE(f.frame->bCtrlLaunch);
    EXPECT_FALSE(f.frame->Comparing());

    // Closing deletes a recording made meanwhile.
    f.dir.write(QStringLiteral("tmp/~ipa-wav.tmp"), "new recording");
    f.frame->close();
    EXPECT_FALSE(QFile::exists(f.dir.path(QStringLiteral("tmp/~ipa-wav.tmp"))));
}

TEST(Startup, UnwritableProgramFolderOffersNoPreferencesAndLeavesNoProbe)
{
    // A folder in the probe's place makes the write fail even for root.
    StartedFrame f("", [](TempProgramFolder &d) { QDir().mkpath(d.path(QStringLiteral("AccessTest.ini"))); });
    EXPECT_FALSE(gbWriteAccess);
    EXPECT_FALSE(f.frame->mnuPreferences->isEnabled());
    EXPECT_FALSE(f.frame->mnuEditMode->isEnabled());
}

TEST(Toolbar, ButtonSetsAndEnabling)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    EXPECT_EQ(MainWindow::ButtonKeys().size(), 14);
    frame->ShowTBarButtons(kVowelSet);
    EXPECT_TRUE(frame->TBar->isVisible());
    for (const QString &key : MainWindow::ButtonKeys())
        EXPECT_EQ(frame->Button(key)->isVisible(), kVowelSet.contains(key + QLatin1Char(';'))) << key.toStdString();
    EXPECT_FALSE(frame->Button(QStringLiteral("PlayInterVocalic"))->isVisible());

    frame->EnableTBarButtons(kVowelSet);
    EXPECT_TRUE(frame->Button(QStringLiteral("PlayOnly"))->isEnabled());
    EXPECT_FALSE(frame->Button(QStringLiteral("PlayRec"))->isEnabled()); // no recording yet
    EXPECT_FALSE(frame->Button(QStringLiteral("PlayRecSpeaker"))->isEnabled());
    EXPECT_FALSE(frame->Button(QStringLiteral("StopRec"))->isEnabled()); // nothing down

    f.dir.write(QStringLiteral("tmp/~ipa-wav.tmp"), "rec");
    frame->SetButtonDown(QStringLiteral("Record"), true);
    frame->EnableTBarButtons(kVowelSet);
    EXPECT_TRUE(frame->Button(QStringLiteral("PlayRec"))->isEnabled());
    EXPECT_TRUE(frame->Button(QStringLiteral("StopRec"))->isEnabled());
    frame->SetButtonDown(QStringLiteral("Record"), false);

    frame->EnableTBarButtons(QStringLiteral("Test;"));
    EXPECT_TRUE(frame->Button(QStringLiteral("Test"))->isEnabled());
    EXPECT_FALSE(frame->Button(QStringLiteral("PlayOnly"))->isEnabled());
    // Hidden buttons keep their state for when they are shown again.
    QAction *inter = frame->Button(QStringLiteral("PlayInterVocalic"));
    inter->setEnabled(true);
    frame->EnableTBarButtons(QString());
    inter->setVisible(true);
    EXPECT_TRUE(inter->isEnabled());
    frame->ShowTBarButtons(kVowelSet);
    EXPECT_FALSE(frame->Button(QStringLiteral("Pitch"))->isEnabled());
    EXPECT_FALSE(frame->Button(QStringLiteral("PlaySlow"))->isEnabled());
}

TEST(Toolbar, MouseMoveStatusTextAndCtrlLaunch)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    frame->ShowTBarButtons(QStringLiteral(
        "PlayOnly;PlaySlow;PlaySeparator;Record;StopRec;PlayRec;PlayRecSpeaker;RecSeparator;Pitch;PitchSeparator;Test;TestSeparator;Exit;"));
    frame->EnableTBarButtons(QStringLiteral("PlayOnly;PlaySlow;Record;Pitch;Exit;"));
    QApplication::processEvents();
    auto centre = [&](const QString &key) { return frame->ButtonWidget(key)->geometry().center(); };

    QTest::mouseMove(frame->TBar, centre(QStringLiteral("Record")));
    EXPECT_EQ(frame->StatusText(), QStringLiteral(" Record For Comparison"));
    QTest::mouseMove(frame->TBar, centre(QStringLiteral("PlaySlow")));
    EXPECT_EQ(frame->StatusText(), QStringLiteral(" "));
    const QRect exitRect = frame->ButtonWidget(QStringLiteral("Exit"))->geometry();
    QTest::mouseMove(frame->TBar, QPoint(exitRect.right() + 40, exitRect.center().y()));
    EXPECT_EQ(frame->StatusText(), QString());

    QToolButton *slow = frame->ButtonWidget(QStringLiteral("PlaySlow"));
    slow->setEnabled(true);
    QTest::mousePress(slow, Qt::LeftButton, Qt::ControlModifier, slow->rect().center());
    QTest::mouseRelease(slow, Qt::LeftButton, Qt::ControlModifier, slow->rect().center());
    EXPECT_TRUE(frame->bCtrlLaunch);
    QTest::mousePress(slow, Qt::LeftButton, Qt::NoModifier, slow->rect().center());
    QTest::mouseRelease(slow, Qt::LeftButton, Qt::NoModifier, slow->rect().center());
    EXPECT_FALSE(frame->bCtrlLaunch);
    // A press elsewhere leaves the flag alone.
    frame->bCtrlLaunch = true;
    QToolButton *play = frame->ButtonWidget(QStringLiteral("PlayOnly"));
    QTest::mousePress(play, Qt::LeftButton, Qt::NoModifier, play->rect().center());
    QTest::mouseRelease(play, Qt::LeftButton, Qt::NoModifier, play->rect().center());
    EXPECT_TRUE(frame->bCtrlLaunch);
}

TEST(Frame, ChildProtocolActivationTimerAndExit)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    FakeChild *a = f.AddFake(QStringLiteral("frmFakeA"));
    EXPECT_EQ(frame->ActiveChild(), a);
    EXPECT_EQ(a->calls, QStringList{QStringLiteral("Activate")});

    // Toolbar and menu commands go to the active child.
    frame->ToolbarClick(QStringLiteral("PlayInterVocalic"));
    frame->mnuPlayback[0]->trigger();
    EXPECT_EQ(a->calls.mid(1), (QStringList{QStringLiteral("Play 1"), QStringLiteral("Play 0")}));

    // Timer1 plays once per arming.
    a->calls.clear();
    frame->Timer1->start(500);
    f.clock.Advance(499);
    EXPECT_TRUE(a->calls.isEmpty());
    f.clock.Advance(1);
    EXPECT_EQ(a->calls, QStringList{QStringLiteral("Play 0")});
    EXPECT_FALSE(frame->Timer1->isActive());
    f.clock.Advance(5000);
    EXPECT_EQ(a->calls.size(), 1);

    // Exit closes the active child only; the main menu comes back and hides the toolbar.
    frame->ShowTBarButtons(QStringLiteral("Exit;"));
    QPointer<QWidget> guard(a);
    frame->ToolbarClick(QStringLiteral("Exit"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull());
    ASSERT_NE(frame->ActiveChild(), nullptr);
    EXPECT_EQ(frame->ActiveChild()->Name(), QStringLiteral("frmMenu"));
    EXPECT_FALSE(frame->TBar->isVisible());
    EXPECT_TRUE(frame->mnuTestAction->isEnabled());
    EXPECT_TRUE(frame->isVisible());
    // With only the main menu left, Exit closes the frame.
    frame->ToolbarClick(QStringLiteral("Exit"));
    EXPECT_FALSE(frame->isVisible());
}

TEST(Frame, UpdateTestAvailabilityFollowsActiveWindow)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    f.AddFake(QStringLiteral("frmDispCon"));
    UpdateTestAvailability();
    EXPECT_FALSE(frame->mnuTestAction->isEnabled());
    EXPECT_FALSE(frame->Button(QStringLiteral("Test"))->isEnabled());
    f.dir.write(QStringLiteral("Sounds/CON-01a.WAV"), "x");
    gsSoundPath = f.dir.path(QStringLiteral("Sounds/"));
    UpdateTestAvailability();
    EXPECT_TRUE(frame->mnuTestAction->isEnabled());
    f.AddFake(QStringLiteral("frmDispAmerCon"));
    UpdateTestAvailability();
    EXPECT_FALSE(frame->mnuTestAction->isEnabled());
    f.AddFake(QStringLiteral("frmWordList"));
    UpdateTestAvailability();
    EXPECT_TRUE(frame->Button(QStringLiteral("Test"))->isEnabled());
}

TEST(Frame, MenusHaveTheirCaptionsShortcutsAndInitialStates)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    EXPECT_EQ(frame->mnuPlayback[0]->text(), QStringLiteral("&Playback"));
    EXPECT_EQ(frame->mnuPlayback[0]->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(frame->mnuPlayback[1]->shortcut(), QKeySequence(Qt::Key_F5));
    for (QAction *a : frame->mnuPlayback)
        EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(frame->mnuExportBitmap->isVisible());
    EXPECT_FALSE(frame->mnuPrint[0]->isVisible());
    EXPECT_FALSE(frame->mnuEditAction->isVisible());
    EXPECT_FALSE(frame->mnuEditFonts->isEnabled());
    EXPECT_FALSE(frame->mnuTestStopAction->isEnabled());
    EXPECT_TRUE(frame->mnuTestSetup->isEnabled());
    EXPECT_EQ(frame->mnuBrenlowCons->actions().at(0)->text(), QStringLiteral("Americanist - &IPA"));
    EXPECT_EQ(frame->mnuBrenlowVows->actions().at(1)->text(), QStringLiteral("&Americanist Only"));
    EXPECT_EQ(frame->mnuExit->text(), QStringLiteral("E&xit"));
}

TEST(MainMenu, WordListLinksScrollAndOpenOnce)
{
    // Seven registered lists, the third with an empty title, the last missing.
    StartedFrame f("", [](TempProgramFolder &d) {
        for (int i = 0; i < 6; ++i)
            d.write(QStringLiteral("l%1.xml").arg(i), "<x/>");
    });
    gaWordLists = WordListTable();
    for (int i = 0; i < 7; ++i)
        gaWordLists->append({i == 2 ? QString() : QStringLiteral("List %1").arg(i), f.dir.path(QStringLiteral("l%1.xml").arg(i))});
    MainMenu *menu = f.frame->MenuWindow();
    menu->SetupWordListOptions();
    auto shown = [&] {
        QStringList s;
        for (int k = 4; k <= 8; ++k)
            s << (menu->lnkChart[k]->isVisibleTo(menu) ? menu->lnkChart[k]->text() : QStringLiteral("-"));
        return s.join(QLatin1Char(','));
    };
    EXPECT_EQ(shown(), QStringLiteral("List 0,List 1,-,List 3,List 4"));
    EXPECT_TRUE(menu->lnkUpDown[0]->isVisibleTo(menu));
    EXPECT_EQ(menu->lnkChart[4]->toolTip(), QStringLiteral("Display List 0 Word List"));
    menu->lnkUpDown_Click(1);
    EXPECT_EQ(shown(), QStringLiteral("List 1,-,List 3,List 4,List 5"));
    menu->lnkUpDown_Click(1);
    EXPECT_EQ(shown(), QStringLiteral("-,List 3,List 4,List 5,List 6"));
    EXPECT_FALSE(menu->lnkChart[8]->isEnabled()); // its file is missing
    menu->lnkUpDown_Click(1);
    EXPECT_EQ(menu->iFirstWordList, 2);
    menu->lnkUpDown_Click(0);
    EXPECT_EQ(shown(), QStringLiteral("List 1,-,List 3,List 4,List 5"));

    // The first link now opens catalogue entry 1; a second click brings it forward.
    // A stand-in word list window for this test only.
    int created = 0;
    const WindowRegistry::Factory real = WindowRegistry::Find(QStringLiteral("frmWordList"));
    struct Restore {
        WindowRegistry::Factory factory;
        ~Restore()
        {
            if (factory)
                WindowRegistry::Register(QStringLiteral("frmWordList"), factory);
            else
                WindowRegistry::Unregister(QStringLiteral("frmWordList"));
        }
    } restore{real};
    WindowRegistry::Register(QStringLiteral("frmWordList"), [&created] {
        ++created;
        return static_cast<QuilletChild *>(new FakeChild(QStringLiteral("frmWordList")));
    });
    menu->lnkChart_Click(4);
    ASSERT_NE(f.frame->ActiveChild(), nullptr);
    EXPECT_EQ(f.frame->ActiveChild()->FormTag(), QStringLiteral("1"));
    f.frame->OpenChildWindow(QStringLiteral("frmMenu")); // back to the menu is not a registered window
    menu->lnkChart_Click(4);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(f.frame->ActiveChild()->FormTag(), QStringLiteral("1"));
}

TEST(MainMenu, FewListsHideScrollLinks)
{
    StartedFrame f;
    gaWordLists = WordListTable{{QStringLiteral("A"), QStringLiteral("/nonexistent/a.xml")}};
    MainMenu *menu = f.frame->MenuWindow();
    menu->SetupWordListOptions();
    EXPECT_FALSE(menu->lnkUpDown[0]->isVisibleTo(menu));
    EXPECT_FALSE(menu->lnkUpDown[1]->isVisibleTo(menu));
    EXPECT_TRUE(menu->lnkChart[4]->isVisibleTo(menu));
    EXPECT_FALSE(menu->lnkChart[4]->isEnabled());
    EXPECT_FALSE(menu->lnkChart[5]->isVisibleTo(menu));
    gaWordLists.reset();
    menu->SetupWordListOptions();
    EXPECT_FALSE(menu->lnkChart[4]->isVisibleTo(menu));
}

TEST(About, VersionTextAndLegalNoticeBreaking)
{
    EXPECT_EQ(AboutDialog::VersionText(3, 4, 0), QStringLiteral("Version 3.4"));
    EXPECT_EQ(AboutDialog::VersionText(3, 4, 2), QStringLiteral("Version 3.42"));
    QFont font;
    QFontMetrics fm(font);
    const QString notice = QStringLiteral("  Copyright 2026 Someone. All rights reserved.  ");
    bool broken = true;
    EXPECT_EQ(AboutDialog::LegalNoticeLines(notice, fm, 10000, &broken), notice.trimmed());
    EXPECT_FALSE(broken);
    EXPECT_EQ(AboutDialog::LegalNoticeLines(notice, fm, 20, &broken),
              QStringLiteral("Copyright 2026 Someone. \nAll rights reserved."));
    EXPECT_TRUE(broken);
}

TEST(Frame, WindowMenuListsAndActivatesChildren)
{
    StartedFrame f;
    FakeChild *a = f.AddFake(QStringLiteral("frmFakeA"));
    f.AddFake(QStringLiteral("frmFakeB"));
    emit f.frame->mnuWindow->aboutToShow();
    const QList<QAction *> items = f.frame->mnuWindow->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&1 Main Menu"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("&2 frmFakeA"));
    EXPECT_TRUE(items[2]->isChecked());
    items[1]->trigger();
    EXPECT_EQ(f.frame->ActiveChild(), a);
    EXPECT_EQ(a->calls.last(), QStringLiteral("Activate"));
}

TEST(Frame, PullsToolbarMenusAndIndicatorFromTheActiveChild)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    FakeChild *chart = f.AddFake(QStringLiteral("frmFakeChart"), [](FakeChild *c) {
        c->buttons = kVowelSet;
        c->menus = QuilletChild::Menu::PrintAndExport;
    });
    EXPECT_TRUE(frame->TBar->isVisible());
    EXPECT_TRUE(frame->panStatus->isVisible());
    EXPECT_TRUE(frame->Button(QStringLiteral("PlayOnly"))->isVisible());
    EXPECT_FALSE(frame->Button(QStringLiteral("Pitch"))->isVisible());
    EXPECT_TRUE(frame->mnuPrint[0]->isVisible());
    EXPECT_TRUE(frame->mnuExportBitmap->isVisible());
    EXPECT_FALSE(frame->mnuPlayback[0]->isVisible());

    // The child changes its state and says so; the frame reads it again.
    chart->enabled = QStringLiteral("Test;Exit;");
    emit chart->Signals()->StateChanged();
    EXPECT_FALSE(frame->Button(QStringLiteral("PlayOnly"))->isEnabled());
    EXPECT_TRUE(frame->Button(QStringLiteral("Exit"))->isEnabled());

    FakeChild *list = f.AddFake(QStringLiteral("frmFakeList"), [](FakeChild *c) {
        c->buttons = QStringLiteral("PlayOnly;PlaySlow;Pitch;Exit;");
        c->menus = QuilletChild::Menu::Playback | QuilletChild::Menu::Edit;
    });
    EXPECT_FALSE(frame->mnuPrint[0]->isVisible());
    EXPECT_TRUE(frame->mnuPlayback[0]->isVisible());
    EXPECT_TRUE(frame->mnuEditAction->isVisible());
    EXPECT_FALSE(frame->mnuEditFonts->isEnabled());
    EXPECT_FALSE(frame->findChild<QAction *>(QStringLiteral("txtEditModeIndicatorAction"))->isVisible());

    list->editMode = true;
    emit list->Signals()->StateChanged();
    EXPECT_TRUE(frame->findChild<QAction *>(QStringLiteral("txtEditModeIndicatorAction"))->isVisible());
    EXPECT_TRUE(frame->mnuEditFonts->isEnabled());
    EXPECT_EQ(frame->mnuEditMode->text(), QStringLiteral("&Exit Edit Mode"));
    EXPECT_FALSE(frame->mnuFileAction->isEnabled());
    EXPECT_FALSE(frame->mnuTestAction->isEnabled());
    EXPECT_FALSE(frame->mnuWindowAction->isEnabled());
    EXPECT_TRUE(frame->mnuHelpAction->isEnabled());

    // A child that is not active changes nothing by signalling.
    chart->buttons = QStringLiteral("Exit;");
    emit chart->Signals()->StateChanged();
    EXPECT_TRUE(frame->Button(QStringLiteral("Pitch"))->isVisible());

    // The main menu hides the toolbar and the status bar again.
    frame->BringForward(frame->MenuWindow());
    EXPECT_FALSE(frame->TBar->isVisible());
    EXPECT_FALSE(frame->panStatus->isVisible());
    EXPECT_FALSE(frame->mnuEditAction->isVisible());
    EXPECT_TRUE(frame->mnuFileAction->isEnabled());
}

TEST(Frame, AnswersTheChildsRequests)
{
    StartedFrame f;
    auto *frame = f.frame.get();
    FakeChild *c = f.AddFake(QStringLiteral("frmFake"));
    QuilletChildSignals *sig = c->Signals();

    emit sig->StatusTextChanged(QStringLiteral("Voiceless bilabial plosive"));
    EXPECT_EQ(frame->StatusText(), QStringLiteral("Voiceless bilabial plosive"));

    // The play timer: armed, re-armed, disarmed, on the program's clock.
    emit sig->PlayTimerRequested(2000);
    f.clock.Advance(1000);
    emit sig->PlayTimerRequested(2000); // starts the count again
    f.clock.Advance(1500);
    EXPECT_FALSE(c->calls.contains(QStringLiteral("Play 0")));
    f.clock.Advance(500);
    EXPECT_EQ(c->calls.count(QStringLiteral("Play 0")), 1);
    emit sig->PlayTimerRequested(400);
    emit sig->PlayTimerRequested(-1);
    f.clock.Advance(1000);
    EXPECT_EQ(c->calls.count(QStringLiteral("Play 0")), 1);

    emit sig->TestTimerRequested(2000);
    EXPECT_TRUE(frame->Timer2->isActive());
    EXPECT_EQ(frame->Timer2->interval(), 2000);

    bool stopped = false;
    frame->OnStopTest = [&] { stopped = true; };
    emit sig->StopTestRequested();
    EXPECT_TRUE(stopped);

    QPointer<QWidget> guard(c);
    emit sig->CloseRequested();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(frame->ActiveChild()->Name(), QStringLiteral("frmMenu"));
}

TEST(Frame, EveryChildIsBorderlessWithoutSystemButtons)
{
    QFile shipped(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    StartedFrame f(shipped.readAll());
    WriteIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));
    auto *frame = f.frame.get();
    frame->resize(900, 650);
    frame->show();
    f.dir.write(QStringLiteral("list.xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<IPAWordListDef><GeneralInfo><Title>T</Title>"
                "</GeneralInfo><Categories><Category Name=\"A\"><Word><Phonetic>pa</Phonetic></Word></Category>"
                "</Categories></IPAWordListDef>\n");
    gaWordLists = WordListTable{{QStringLiteral("T"), f.dir.path(QStringLiteral("list.xml"))}};
    QList<QuilletChild *> opened;
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg"})
        opened << frame->OpenChildWindow(QString::fromLatin1(name));
    opened << frame->OpenWordListWindow(0);
    QApplication::processEvents();
    for (QuilletChild *c : opened) {
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->Name().toStdString());
        frame->BringForward(c);
        auto *sub = qobject_cast<QMdiSubWindow *>(c->Widget()->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(sub->isMaximized());
        EXPECT_EQ(sub->systemMenu(), nullptr);
        // A maximised child with system buttons puts them into the menu bar's corners.
        for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
            QWidget *w = frame->menuBar()->cornerWidget(corner);
            EXPECT_TRUE(!w || !w->isVisible());
        }
        // The child fills the workspace.
        EXPECT_EQ(sub->geometry(), frame->Workspace()->viewport()->rect());
    }
}

// SIGTERM and SIGINT close the frame as File > Exit does, also once SDL has
// started for a sound: the recording goes, the settings stay.
TEST(QuitSignals, CloseTheFrameOnceASoundHasPlayed)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        StartedFrame f("[Settings]\nSlowedReplaySpeed=50\nRepeatCount=3\n");
        ASSERT_TRUE(f.started);
        ASSERT_TRUE(audiotest::WriteSample(f.dir.path(QStringLiteral("Sounds/Con-00a.wav")), 2205));
        PlayWaveFile(QStringLiteral("Con-00a.wav"));
        f.frame->mciIPA->Close();
        f.dir.write(QStringLiteral("tmp/~ipa-wav.tmp"), "recording");
        const QByteArray settings = FileBytes(gsIniFile);
        ASSERT_TRUE(f.frame->isVisible());
        ::raise(sig);
        EXPECT_TRUE(audiotest::WaitUntil([&] { return !f.frame->isVisible(); }, 5000));
        EXPECT_FALSE(QFile::exists(f.dir.path(QStringLiteral("tmp/~ipa-wav.tmp"))));
        EXPECT_EQ(FileBytes(gsIniFile), settings);
    }
}

// A frame destroyed with children still open lets them go while it is whole,
// so nothing they send on their way out reaches a half-destroyed frame.
TEST(Frame, ChildrenGoBeforeTheFrameDoes)
{
    struct Parting : FakeChild {
        Parting(const QString &n, bool &b) : FakeChild(n), frameThere(b) {}
        ~Parting() override
        {
            frameThere = MainWindow::Instance() != nullptr;
            emit Signals()->StatusTextChanged(QStringLiteral("bye"));
            emit Signals()->StateChanged();
        }
        bool &frameThere;
    };
    bool firstThere = false, secondThere = false;
    auto frame = std::make_unique<MainWindow>();
    frame->AddChild(new Parting(QStringLiteral("frmDispCon"), firstThere));
    frame->AddChild(new Parting(QStringLiteral("frmDispVow"), secondThere));
    frame.reset();
    EXPECT_TRUE(firstThere);
    EXPECT_TRUE(secondThere);
    EXPECT_EQ(MainWindow::Instance(), nullptr);
}

// 9105 x 6645 twips is the frame's outer size: the window manager's title
// bar and borders come off the inside, and the whole is centred.
TEST(Startup, FrameOuterSizeIncludesTheDecorations)
{
    StartedFrame f;
    ASSERT_TRUE(f.started);
    const QSize outer(TwipsToPixelsX(9105), TwipsToPixelsY(6645));
    EXPECT_EQ(f.frame->frameGeometry().size(), outer) << "no decorations here: inner = outer";
    const QMargins decorations(4, 26, 4, 4);
    f.frame->ApplyOuterSize(decorations);
    EXPECT_EQ(f.frame->size(), QSize(outer.width() - 8, outer.height() - 30));
    if (QScreen *s = f.frame->screen()) {
        const QPoint centre = f.frame->pos() + QPoint(outer.width() / 2, outer.height() / 2);
        EXPECT_LE((centre - s->availableGeometry().center()).manhattanLength(), 2);
    }
}
