/*
 * Hosts every child window maximised and frameless in a QMdiArea and keeps a map from each
 * sub-window to its QuilletChild. On activation it pulls the child's caption, toolbar sets, status
 * bar choice and menu flags into the frame through applyChildState and applyMenus. Children answer
 * back only through their QuilletChildSignals, which connectChild routes to frame slots such as
 * status text, the delayed-play timer1, the test timer2, closing and the analysis hand-off.
 * Recording and the listening tests are handed to a Recording object and a TestControl built in
 * the constructor. The constructor must run before startup(), which initialises application state,
 * sizes and shows the frame, and only then opens the main menu child; the destructor tears the
 * children down while the frame is still whole and resets the global hooks it installed.
 */
#include "shell/MainWindow.h"

#include "analysis/ui/AnalysisHandOffDesktopUi.h"
#include "foundation/ClockTimer.h"
#include "foundation/QuilletChild.h"
#include "foundation/WindowRegistry.h"
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "foundation/QuitSignals.h"
#include "foundation/ApplicationStartup.h"
#include "foundation/StatusText.h"
#include "shell/AboutDialog.h"
#include "shell/HelpWindow.h"
#include "shell/MainMenu.h"
#include "audio/Recording.h"
#include "audio/WaveDevice.h"
#include "charts/ChartSymbols.h"
#include "listening/ui/TestControl.h"
#include "wordlists/WordListCatalogue.h"
#include "wordlists/CatalogueNotifier.h"
#include "prefs/ui/PreferencesDialog.h"
#include "wordlists/ui/WordListRecovery.h"
#include "wordlists/WordListDocument.h"
#include "foundation/WindowNames.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The frame that free functions reach; the constructor sets it and the destructor clears it only
// if it still points at that frame.
MainWindow *g_frame = nullptr;

} // namespace

// Null before a frame is built and after it is destroyed, so callers such as the free
// updateTestAvailability check it first.
MainWindow *MainWindow::instance() { return g_frame; }

// m_menu is a guarded pointer, so this is null before startup() creates the main menu and once its
// widget is gone; the cast holds because m_menu is only ever given a MainMenu.
MainMenu *MainWindow::menuWindow() const { return static_cast<MainMenu *>(m_menu.data()); }

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    // Set first, so anything the rest of construction reaches through instance() already finds
    // this frame.
    g_frame = this;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Quillet"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillet.svg")));

    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(QColor(0x40, 0x46, 0x50));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->viewport()->setMouseTracking(true);
    // Mouse tracking lets eventFilter see moves over the empty workspace even when no button is
    // pressed.
    m_mdi->viewport()->installEventFilter(this);
    setCentralWidget(m_mdi);
    // Every activation, whether by the user, by setActiveSubWindow or by a closing sibling, ends
    // in onSubWindowActivated.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);

    panStatus = statusBar();
    panStatus->setSizeGripEnabled(true);

    buildToolbar();
    buildMenus();

    // A single-shot delay: a child's playTimerRequested starts it, and timer1Fired then plays
    // whatever child is active; 100 ms only holds until start(ms) gives its own interval.
    timer1 = new ClockTimer(this);
    timer1->setSingleShot(true);
    timer1->setInterval(100);
    connect(timer1, &ClockTimer::timeout, this, &MainWindow::timer1Fired);
    // Left unconfigured here; TestControl receives it in installTests, and children start it
    // through testTimerRequested.
    timer2 = new ClockTimer(this);
    // Must follow buildMenus and the creation of timer2, because the Frame it fills copies the
    // testMenu and timer2 pointers.
    installTests();

    waveDevice = new WaveDevice(this);
    // Registered program-wide; the destructor unregisters it only if no other device has replaced
    // it meanwhile.
    setProgramWaveDevice(waveDevice);
    // Recording gets this frame as its RecordingUi, so it can read and set toolbar buttons and ask
    // for the active child.
    m_recording = std::make_unique<Recording>(waveDevice, *this);
    connect(waveDevice, &WaveDevice::done, this, &MainWindow::waveDone);
    connect(waveDevice, &WaveDevice::statusUpdate, this, &MainWindow::waveStatusUpdated);

    // A quit signal closes the frame as File > Exit does.
    QPointer<MainWindow> self(this);
    // The handler may outlive the frame, so the guarded pointer turns a late quit signal into a
    // no-op.
    onQuitSignal([self] {
        if (self)
            self->close();
    });

    onPreferences = [this] {
        // Modal: the check below runs only once the dialog is closed.
        PreferencesDialog dlg(this);
        dlg.exec();
        // A new sound folder decides the Test menu where no window of its own does.
        const QuilletChild *c = activeChild();
        // With a chart or a word list in front, their own activation has already decided the Test
        // menu, so only other windows, or none, are rechecked.
        if (!c || (c->windowKind() != QuilletChild::Kind::IpaChart && c->windowKind() != QuilletChild::Kind::WordList))
            updateTestAvailability();
    };

    // The main menu's word list links follow the catalogue.
    connect(&CatalogueNotifier::instance(), &CatalogueNotifier::changed, this, [this] {
        // Null before startup() and after the main menu is closed, and then the catalogue change
        // is ignored.
        if (MainMenu *menu = menuWindow())
            menu->setupWordListOptions();
    });

    // Core code reports through these while the frame is up.
    setStatusSink([this](const QString &text) { setStatusText(text); });
    // Parented to the active window so that the warning shows above any open dialog rather than
    // behind it; the destructor swaps in a handler that only logs.
    WordListDocument::showWarning = [this](const QString &text) {
        QMessageBox::warning(QApplication::activeWindow() ? QApplication::activeWindow() : this,
                             WordListDocument::warningTitle(), text);
    };
}

MainWindow::~MainWindow()
{
    // The children go while the frame is whole: their closing may still call
    // it, and nothing may reach a slot of a half-destroyed frame afterwards.
    m_closing = true;
    // Stops subWindowActivated from re-entering onSubWindowActivated while the sub-windows are
    // deleted below.
    disconnect(m_mdi, nullptr, this, nullptr);
    timer1->stop();
    timer2->stop();
    // Closed ones still waiting for their deferred deletion too.
    QList<QPointer<QMdiSubWindow>> subs;
    // Collected into guarded pointers first, so one already destroyed by an earlier deletion in
    // this loop becomes null, and delete on null does nothing.
    for (QMdiSubWindow *sub : m_mdi->findChildren<QMdiSubWindow *>())
        subs << sub;
    for (const QPointer<QMdiSubWindow> &sub : subs)
        delete sub.data();
    // The destroyed handlers remove most entries; clearing covers any whose widget outlived its
    // sub-window.
    m_childOf.clear();
    delete m_help;
    m_mdi->viewport()->removeEventFilter(this);
    // The status sink and the warning hook are global; resetting them keeps core code from calling
    // into a frame being destroyed.
    setStatusSink({});
    WordListDocument::showWarning = [](const QString &text) {
        qWarning("%s: %s", qPrintable(WordListDocument::warningTitle()), qPrintable(text));
    };
    // Recording holds the wave device and this frame, so it goes before either does.
    m_recording.reset();
    if (programWaveDevice() == waveDevice)
        setProgramWaveDevice(nullptr);
    if (g_frame == this)
        g_frame = nullptr;
}

// Runs once after construction; on failure the frame stays unshown and has no main menu.
bool MainWindow::startup()
{
    setStatusText(QString());
    ctrlLaunch = false;
    // The comparison flag and the launch flag start clear for each start-up.
    m_recording->comparingNow = false;
    QString error;
    bool ok = false;
    try {
        // A throw from initialisation is turned into the same message path as a false return.
        ok = initApplicationState(tempFolderOverride, &error);
    } catch (const std::exception &ex) {
        error = QString::fromLocal8Bit(ex.what());
    }
    if (!ok) {
        QMessageBox::information(this, QStringLiteral("Quillet"), error);
        return false;
    }
    // Without write access, Preferences and Edit Mode stay disabled for the whole session.
    preferencesAction->setEnabled(appContext().writeAccess);
    editModeAction->setEnabled(appContext().writeAccess);
    // From here on failures are skipped.
    deleteRecordingFile();
    // Twips are converted by the screen's logical DPI; at 96 dpi and 1440 twips to the inch that
    // is 15 twips a pixel, so 9105 x 6645 twips come to 607 x 443 pixels.
    if (QScreen *s = screen())
        setTwipsPerPixel(s->logicalDotsPerInchX(), s->logicalDotsPerInchY());
    // 9105 x 6645 twips is the outer size, title bar and borders included;
    // those are known once the window manager has framed the window.
    m_outerSize = QSize(twipsToPixelsX(9105), twipsToPixelsY(6645));
    // With no decorations known yet, the outer size is taken as the inner size, which gives a
    // first size and position before the window exists.
    applyOuterSize(QMargins());
    toolbar->hide();
    show();
    // Set after show(), so that event() corrects the size once the window manager reports the
    // frame margins.
    m_outerSizePending = true;
    // Some platforms know the margins at once; then the correction happens here and the pending
    // flag is cleared.
    if (QWindow *w = windowHandle(); w && !w->frameMargins().isNull())
        applyOuterSize(w->frameMargins());
    // Lists left in edit mode by a crash first: their titles come from their files.
    offerLeftEditBackups(this);
    // The catalogue is loaded before the main menu is created, and addChild maximises and
    // activates that menu as the first child.
    loadWordListCatalogue();
    auto *menu = new MainMenu();
    m_menu = menu;
    addChild(menu);
    return true;
}

// Accepted unconditionally; m_closing makes onSubWindowActivated ignore the activations that
// closing each sub-window causes.
void MainWindow::closeEvent(QCloseEvent *e)
{
    deleteRecordingFile();
    m_closing = true;
    timer1->stop();
    timer2->stop();
    // The wave device is told to close so that no playback or recording continues after the frame
    // goes.
    if (waveDevice)
        waveDevice->command(QStringLiteral("Close"));
    m_mdi->closeAllSubWindows();
    if (m_help)
        m_help->close();
    e->accept();
}

// Example: outer 607 x 443 with margins 1, 30, 1, 1 (left, top, right, bottom) gives an inner 605
// x 412; margins larger than the outer size are clamped to 1 x 1 by expandedTo.
void MainWindow::applyOuterSize(const QMargins &decorations)
{
    // Nothing happens before startup() has set a design size.
    if (m_outerSize.isEmpty())
        return;
    const QSize inner(m_outerSize.width() - decorations.left() - decorations.right(),
                      m_outerSize.height() - decorations.top() - decorations.bottom());
    resize(inner.expandedTo(QSize(1, 1)));
    // Centred as a whole: move() places the outer rectangle.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(m_outerSize.width() / 2, m_outerSize.height() / 2));
    // A call without real margins leaves the correction pending for event().
    if (!decorations.isNull())
        m_outerSizePending = false;
}

bool MainWindow::event(QEvent *e)
{
    // The first time the window manager's frame is known, the outer size is
    // made right; later the user's own sizing stands.
    if (m_outerSizePending && (e->type() == QEvent::Move || e->type() == QEvent::Resize ||
                               e->type() == QEvent::WindowActivate || e->type() == QEvent::Expose)) {
        // Once the margins arrive, applyOuterSize clears m_outerSizePending, so later moves and
        // resizes by the user are left alone.
        if (QWindow *w = windowHandle(); w && !w->frameMargins().isNull())
            applyOuterSize(w->frameMargins());
    }
    return QMainWindow::event(e);
}

void MainWindow::setStatusText(const QString &text) { panStatus->showMessage(text); }
QString MainWindow::statusText() const { return panStatus->currentMessage(); }
void MainWindow::setStatusVisible(bool visible) { panStatus->setVisible(visible); }

// currentSubWindow is tried first because it stays set when the frame itself is inactive; null if
// there is no sub-window or it is not registered.
QuilletChild *MainWindow::activeChild() const
{
    QMdiSubWindow *w = m_mdi->currentSubWindow();
    if (!w)
        w = m_mdi->activeSubWindow();
    return childOf(w);
}

// In the workspace's sub-window order; sub-windows with no registered child are skipped.
QList<QuilletChild *> MainWindow::childWindows() const
{
    QList<QuilletChild *> list;
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (QuilletChild *c = childOf(w))
            list << c;
    return list;
}

// Takes the child's widget into a new sub-window and connects its signals; the frame keeps no
// other reference to the child beyond m_childOf.
QMdiSubWindow *MainWindow::addChild(QuilletChild *child)
{
    QWidget *w = child->widget();
    // Every child fills the workspace without border, caption or system buttons.
    // The child is known before the workspace takes it: an active frame
    // activates the new sub-window inside addSubWindow, and that activation
    // must already find the child to show its toolbar and menus.
    auto *sub = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
    sub->setWidget(w);
    // Closing the sub-window deletes it, and with it the child's widget, which then removes the
    // map entry.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    // Removes the sub-window's system menu along with the caption.
    sub->setSystemMenu(nullptr);
    m_childOf.insert(sub, child);
    // The child's widget goes first; its entry goes with it.
    connect(w, &QObject::destroyed, this, [this, sub] { m_childOf.remove(sub); });
    connectChild(child);
    m_mdi->addSubWindow(sub, Qt::FramelessWindowHint);
    sub->showMaximized();
    // Activation happens before returning, so the caller finds the new child already in front.
    m_mdi->setActiveSubWindow(sub);
    // An inactive frame (offscreen tests, a dialog open) gets no activation signal.
    onSubWindowActivated(sub);
    return sub;
}

QuilletChild *MainWindow::childOf(QMdiSubWindow *w) const
{
    // Looked up by the sub-window's address alone: a sub-window being
    // destroyed (its child may still signal from its destructor) must not be
    // asked anything.
    return w ? m_childOf.value(w, nullptr) : nullptr;
}

void MainWindow::connectChild(QuilletChild *child)
{
    // Only the main menu asks for other windows, the phonetic symbol popups and practice; each
    // request is answered by the frame.
    if (auto *menu = dynamic_cast<MainMenu *>(child)) {
        connect(menu, &MainMenu::openWindowRequested, this, [this](const QString &name) { openChildWindow(name); });
        connect(menu, &MainMenu::openWordListRequested, this, [this](int row) { openWordListWindow(row); });
        connect(menu, &MainMenu::americanistMenuRequested, this, [this](bool consonants, const QPoint &at) {
            (consonants ? brenlowConsMenu : brenlowVowsMenu)->exec(at);
        });
        connect(menu, &MainMenu::practiceRequested, this, [this] {
            if (m_tests)
                m_tests->showPractice();
        });
    }
    QuilletChildSignals *sig = child->childSignals();
    QPointer<QWidget> w(child->widget());
    // Compares widget identity with the active child, so a background window's state change cannot
    // rewrite the frame's toolbar and menus, and a destroyed widget gives false.
    auto isActive = [this, w] { return w && activeChild() && activeChild()->widget() == w; };
    connect(sig, &QuilletChildSignals::stateChanged, this, [this, isActive] {
        if (isActive())
            applyChildState();
    });
    connect(sig, &QuilletChildSignals::statusTextChanged, this, &MainWindow::setStatusText);
    connect(sig, &QuilletChildSignals::playTimerRequested, this, [this](int ms) {
        // A negative delay cancels the pending play; any other value starts the one-shot timer
        // with that delay.
        if (ms < 0)
            timer1->stop();
        else
            timer1->start(ms);
    });
    connect(sig, &QuilletChildSignals::testTimerRequested, this, [this](int ms) { timer2->start(ms); });
    connect(sig, &QuilletChildSignals::closeRequested, this, [this, w] {
        // The child is recovered from its guarded widget, so a close request arriving after the
        // widget is gone does nothing.
        if (w)
            if (auto *c = dynamic_cast<QuilletChild *>(w.data()))
                closeChild(c);
    });
    connect(sig, &QuilletChildSignals::ondrelRequested, this, &MainWindow::callOND);
    connect(sig, &QuilletChildSignals::stopTestRequested, this, &MainWindow::testStopMenuClicked);
}

void MainWindow::installTests()
{
    // TestControl reaches the frame only through these callbacks and pointers, never through
    // MainWindow members directly.
    TestControl::Frame f;
    f.window = this;
    f.timer2 = timer2;
    // A pointer to the frame's field, so the test code and the frame share one start flag.
    f.startFlag = &startTestRequested;
    f.activeChild = [this] { return activeChild(); };
    f.find = [this](const QString &name, const QString &tag) { return findChildWindow(name, tag); };
    f.openChart = [this](const QString &name) { return openChildWindow(name); };
    f.openWordList = [this](int i) { return openWordListWindow(i); };
    f.bringForward = [this](QuilletChild *c) { bringForward(c); };
    f.close = [this](QuilletChild *c) { closeChild(c); };
    f.setTestButtonDown = [this](bool down) { setButtonDown(QStringLiteral("Test"), down); };
    f.applyState = [this] { applyChildState(); };
    f.testMenu = testMenu;
    m_tests = new TestControl(std::move(f), this);
    // The frame's public test hooks forward to TestControl; m_tests is always set once
    // installTests has run.
    onTestSetup = [this] { m_tests->setup(); };
    onStartTest = [this] { m_tests->startTest(); };
    onStopTest = [this] { m_tests->stopTest(); };
}

void MainWindow::applyChildState()
{
    QuilletChild *c = activeChild();
    const QString caption = c ? c->captionInFrame() : QString();
    const QString title = QStringLiteral("Quillet");
    // A caption of "Vowels" gives the title "Quillet - [Vowels]"; an empty caption leaves plain
    // "Quillet".
    setWindowTitle(caption.isEmpty() ? title : title + QStringLiteral(" - [") + caption + QLatin1Char(']'));
    if (!c) {
        // With no child, only the menus are reset; the toolbar and status bar keep their last
        // state.
        applyMenus(nullptr);
        return;
    }
    setStatusVisible(c->showsStatusBar());
    const QString shown = c->toolbarButtons();
    // An empty button set hides the toolbar; otherwise a running test enables only Test, and a
    // recording's own set overrides the child's enabled buttons.
    if (shown.isEmpty()) {
        toolbar->hide();
    } else {
        showTBarButtons(shown);
        const QString recording = m_recording->buttonSet();
        if (testRunning())
            enableTBarButtons(QStringLiteral("Test;"));
        else
            enableTBarButtons(recording.isEmpty() ? c->toolbarEnabledButtons() : recording);
    }
    // The Test button is forced down on every refresh so a running test stays visible.
    if (testRunning())
        setButtonDown(QStringLiteral("Test"), true);
    applyMenus(c);
    // The main menu and the word lists decide the Test menu by their sound;
    // the charts leave it as it is (and a recording leaves the buttons alone).
    const QuilletChild::Kind kind = c->windowKind();
    if ((kind == QuilletChild::Kind::MainMenu || kind == QuilletChild::Kind::WordList)
        && m_recording->buttonSet().isEmpty())
        updateTestAvailability();
}

void MainWindow::applyMenus(QuilletChild *c)
{
    // No child means an empty flag set, so print, export, playback and edit entries are all
    // hidden.
    const QuilletChild::Menus menus = c ? c->frameMenus() : QuilletChild::Menus();
    const bool print = menus.testFlag(QuilletChild::Menu::PrintAndExport);
    for (QAction *a : {exportBitmapAction, exportChartAction, printAction[0], printAction[1]})
        a->setVisible(print);
    // A drawing has no background colour to keep.
    bkgrdColorAction[1]->setEnabled(!(c && c->windowKind() == QuilletChild::Kind::Diagram));
    for (QAction *a : playbackAction)
        a->setVisible(menus.testFlag(QuilletChild::Menu::Playback));
    editAction->setVisible(menus.testFlag(QuilletChild::Menu::Edit));
    applyRecordingMenu();

    // Edit mode drives the indicator, the Edit Mode caption and the five editing entries together.
    const bool editMode = c && c->editModeOn();
    m_indicatorAction->setVisible(editMode);
    editModeAction->setText(editMode ? QStringLiteral("&Exit Edit Mode") : QStringLiteral("&Enter Edit Mode"));
    for (QAction *a : {editFontsAction, editTitleAction, editSoundPathAction, addNewCategoryAction, deleteCategoryAction})
        a->setEnabled(editMode);
    // Undo and redo are offered only in edit mode; an undo text of "Typing" gives the entry "&Undo
    // Typing".
    const QString undo = editMode ? c->undoText() : QString();
    const QString redo = editMode ? c->redoText() : QString();
    editUndoAction->setEnabled(!undo.isEmpty());
    editUndoAction->setText(undo.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + undo);
    editRedoAction->setEnabled(!redo.isEmpty());
    editRedoAction->setText(redo.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + redo);

    // The learner's playback locks File, Test, Window and Help; edit mode
    // locks File, Test and Window.
    const bool playing = m_recording->locksMenus();
    fileAction->setEnabled(!playing && !editMode && !testRunning());
    // Test stays enabled while a test runs so that Stop remains reachable even under playback or
    // edit mode.
    testAction->setEnabled(testRunning()
                              || (!playing && !editMode && !menus.testFlag(QuilletChild::Menu::NoTest)));
    windowAction->setEnabled(!playing && !editMode && !testRunning());
    // Help is locked only by the learner's playback, not by edit mode or a test.
    helpAction->setEnabled(!playing);
    // A running test offers only its Stop.
    testSetupAction->setEnabled(!testRunning());
    testStopAction->setEnabled(testRunning());
}

// A null tag matches any tag; an empty but non-null tag matches only an empty formTag. The first
// match in workspace order wins.
QuilletChild *MainWindow::findChildWindow(const QString &name, const QString &tag) const
{
    for (QuilletChild *c : childWindows())
        if (c->name() == name && (tag.isNull() || c->formTag() == tag))
            return c;
    return nullptr;
}

void MainWindow::bringForward(QuilletChild *child)
{
    // Only a child hosted in a sub-window can be brought forward; otherwise nothing happens.
    if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(child->widget()->parentWidget())) {
        m_mdi->setActiveSubWindow(sub);
        // Called directly because an inactive frame emits no activation signal.
        onSubWindowActivated(sub);
    }
}

// At most one window per name: an open one is brought forward instead of creating another.
QuilletChild *MainWindow::openChildWindow(const QString &name)
{
    if (QuilletChild *open = findChildWindow(name)) {
        bringForward(open);
        return open;
    }
    QuilletChild *c = WindowRegistry::create(name);
    // The registry gives null for a name it cannot create, and the caller gets null too.
    if (!c)
        return nullptr;
    addChild(c);
    return c;
}

QuilletChild *MainWindow::openWordListWindow(int catalogueIndex)
{
    // A list's window is known by its file: rows naming the same file share it.
    int row = catalogueIndex;
    // Example: if rows 2 and 5 name the same file, opening row 5 looks up row 2 and so reuses tag
    // "2" and its window. An index out of range is used as its own tag.
    if (wordListCatalogue() && row >= 0 && row < wordListCatalogue()->size())
        if (const int first = catalogueRowOfFile((*wordListCatalogue())[row].path); first >= 0)
            row = first;
    const QString tag = QString::number(row);
    if (QuilletChild *open = findChildWindow(QLatin1String(WindowNames::WordList), tag)) {
        bringForward(open);
        return open;
    }
    QuilletChild *c = WindowRegistry::create(QLatin1String(WindowNames::WordList));
    if (!c)
        return nullptr;
    // Initialised before addChild, so that its activation already sees the list it shows.
    c->initialize(tag);
    addChild(c);
    return c;
}

void MainWindow::closeChild(QuilletChild *child)
{
    if (!child)
        return;
    // Closing through the sub-window triggers WA_DeleteOnClose, so the sub-window and the child's
    // widget are both deleted.
    if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(child->widget()->parentWidget()))
        sub->close();
    else
        child->widget()->close();
}

void MainWindow::onSubWindowActivated(QMdiSubWindow *w)
{
    // Activations caused by closing the frame are ignored.
    if (m_closing)
        return;
    if (!w) {
        // Only the last child's closing leaves the workspace empty; a frame
        // that merely lost the focus keeps its active child.
        if (m_mdi->subWindowList().isEmpty()) {
            m_lastActive = nullptr;
            applyChildState();
        }
        return;
    }
    // A sub-window restored by the user is maximised again, since every child fills the workspace.
    if (!w->isMaximized())
        w->showMaximized();
    // Repeated activation of the same window does not deactivate and reactivate its child.
    if (w == m_lastActive)
        return;
    QuilletChild *c = childOf(w);
    if (!c)
        return; // not one of ours yet: its own activation comes once it is
    // The previous child is told it lost the front before the new one is shown.
    if (QuilletChild *old = childOf(m_lastActive))
        old->deactivate();
    m_lastActive = w;
    setStatusText(QString());
    // Such a child gets its toolbar and status bar now but its menus reset, and the full state
    // follows after activate() below.
    if (c->menusAfterActivation()) {
        // The menus come up once the window has done its own activation.
        setStatusVisible(c->showsStatusBar());
        if (c->toolbarButtons().isEmpty())
            toolbar->hide();
        else {
            showTBarButtons(c->toolbarButtons());
            enableTBarButtons(c->toolbarEnabledButtons());
        }
        applyMenus(nullptr);
    } else {
        applyChildState();
    }
    // activate() may close the window; the guard and the current-window check make sure the state
    // is applied only to a child still in front.
    QPointer<QMdiSubWindow> guard(w);
    c->activate();
    if (guard && childOf(m_mdi->currentSubWindow()) == c)
        applyChildState();
}

// Entries are numbered from 1 in workspace order, e.g. "&1 Main Menu", and the current window is
// checked.
void MainWindow::rebuildWindowMenu()
{
    windowMenu->clear();
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        ++n;
        const QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        QAction *a = windowMenu->addAction(QStringLiteral("&%1 %2").arg(n).arg(caption));
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->currentSubWindow());
        // A sub-window may close while the menu stays open; the guard makes its entry do nothing
        // then.
        QPointer<QMdiSubWindow> guard(sub);
        connect(a, &QAction::triggered, this, [this, guard] {
            if (guard) {
                m_mdi->setActiveSubWindow(guard);
                onSubWindowActivated(guard);
            }
        });
    }
}

void MainWindow::toolbarClick(const QString &key)
{
    QuilletChild *c = activeChild();
    if (key == QLatin1String("PlayOnly")) {
        if (c)
            c->play(0);
    } else if (key == QLatin1String("PlayInterVocalic")) {
        if (c)
            c->play(1);
    } else if (key == QLatin1String("PlaySlow")) {
        if (c)
            c->playSlow();
    } else if (key == QLatin1String("Record")) {
        // Record passes on the button's own down state, so the same button starts and stops.
        recordSound(isButtonDown(key));
    } else if (key == QLatin1String("StopRec")) {
        // While recording, this stops the recording; otherwise it stops playback of the recording.
        if (waveDevice && waveDevice->mode() == WaveDevice::Recording)
            stopRecording();
        else
            playRecording(false, false);
    } else if (key == QLatin1String("PlayRec")) {
        playRecording(isButtonDown(key), false);
    } else if (key == QLatin1String("PlayRecSpeaker")) {
        playRecording(isButtonDown(key), true);
    } else if (key == QLatin1String("Pitch")) {
        if (c)
            c->showPitchPlot();
    } else if (key == QLatin1String("Test")) {
        // A Test button pressed down opens the test setup; raised, it stops the running test.
        if (isButtonDown(key))
            testSetupAction->trigger();
        else
            testStopMenuClicked();
    } else if (key == QLatin1String("Exit")) {
        // With one window or none left, Exit closes the frame; otherwise only the current child.
        if (m_mdi->subWindowList().size() <= 1)
            close();
        else if (QMdiSubWindow *sub = m_mdi->currentSubWindow())
            sub->close();
    }
}

void MainWindow::startTest()
{
    // The hooks are empty until installTests sets them, and then nothing happens.
    if (onStartTest)
        onStartTest();
}

void MainWindow::testStopMenuClicked()
{
    if (onStopTest)
        onStopTest();
}

void MainWindow::timer1Fired()
{
    // The play goes to the child active when the delay runs out, which need not be the one that
    // asked.
    timer1->stop();
    if (QuilletChild *c = activeChild())
        c->play(0);
}

void MainWindow::showHelp()
{
    // Created on first use and kept in a guarded pointer, so a Help window destroyed elsewhere is
    // created again.
    if (!m_help)
        m_help = new HelpWindow(this);
    static_cast<HelpWindow *>(m_help.data())->showContents();
}

void MainWindow::showAbout()
{
    AboutDialog dlg(this);
    dlg.exec();
}

void MainWindow::updateTestAvailability()
{
    QuilletChild *c = activeChild();
    const QString name = c ? c->name() : QString();
    bool enabled = false;
    // The charts enable Test only if their sound folder holds matching files, e.g. a vowel chart
    // with no Vow*.wav files gets no Test.
    if (name == QLatin1String(WindowNames::ConsonantChart))
        enabled = fileExists(appContext().soundFolder + QStringLiteral("Con*.wav"));
    else if (name == QLatin1String(WindowNames::VowelChart))
        enabled = fileExists(appContext().soundFolder + QStringLiteral("Vow*.wav"));
    else if (name == QLatin1String(WindowNames::WordList) || name == QLatin1String(WindowNames::MainMenu))
        enabled = true;
    // The learner's playback and word list edit mode keep the Test menu shut.
    if (m_recording->locksMenus() || (c && c->editModeOn()))
        enabled = false;
    enabled = enabled || testRunning(); // Stop stays in reach
    testAction->setEnabled(enabled);
    // Menu entry and toolbar button are always set to the same state.
    button(QStringLiteral("Test"))->setEnabled(enabled);
}

void updateTestAvailability()
{
    // Without a frame the call does nothing.
    if (MainWindow *f = MainWindow::instance())
        f->updateTestAvailability();
}

QString activeSoundFile()
{
    MainWindow *f = MainWindow::instance();
    // An empty string when there is no frame.
    return f ? activeSoundFileOf(f->activeChild()) : QString();
}

// ---------------------------------------------------------------- sound and hand-off

void MainWindow::recordSound(bool start) { m_recording->recordSound(start); }
// These forward to Recording, which does the audio work and calls back through beep and
// recordingStateChanged.
void MainWindow::stopRecording() { m_recording->stopRecording(); }
void MainWindow::playRecording(bool start, bool compare) { m_recording->playRecording(start, compare); }
void MainWindow::waveDone() { m_recording->waveDone(); }
void MainWindow::waveStatusUpdated() { m_recording->waveStatusUpdated(); }
bool MainWindow::comparing() const { return m_recording->comparing(); }
void MainWindow::beep() { QApplication::beep(); }
// A recording starting or stopping re-applies the child state, since the recording's button set
// overrides the child's.
void MainWindow::recordingStateChanged() { applyChildState(); }

// The launch flag is passed in and replaced by the hand-off's result, so it carries over between
// calls.
void MainWindow::callOND() { ctrlLaunch = runOndrelHandOff(ctrlLaunch, analysisHandOffDesktopUi(this)); }

void centerForm(QWidget *w, bool onScreen)
{
    if (!w)
        return;
    // frameGeometry includes decorations when known; otherwise the plain widget size is used.
    const QSize size = w->frameGeometry().size().isValid() ? w->frameGeometry().size() : w->size();
    if (onScreen) {
        QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        const QRect g = s->geometry();
        // Centred on the whole screen geometry, not the available area, using the primary screen
        // if the widget has none.
        w->move(g.left() + (g.width() - size.width()) / 2, g.top() + (g.height() - size.height()) / 2);
        return;
    }
    MainWindow *f = MainWindow::instance();
    if (!f)
        return;
    // A form inside a sub-window is placed in workspace coordinates, so its offsets start at 0 and
    // its sub-window is moved instead of the form.
    const bool child = w->parentWidget() && qobject_cast<QMdiSubWindow *>(w->parentWidget());
    const QRect fg = f->frameGeometry();
    // Example: frame 800 x 600 and form 400 x 300 give offsets 200 and 150, added to the frame's
    // corner only for top-level forms.
    const int top = (child ? 0 : fg.top()) + (fg.height() - size.height()) / 2;
    const int left = (child ? 0 : fg.left()) + (fg.width() - size.width()) / 2;
    if (child)
        w->parentWidget()->move(left, top);
    else
        w->move(left, top);
}

// False before installTests has created the test control.
bool MainWindow::testRunning() const { return m_tests && m_tests->testRunning(); }
