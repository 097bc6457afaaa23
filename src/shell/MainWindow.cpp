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
#include "listening/TestGroups.h"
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

MainWindow *g_frame = nullptr;

} // namespace

MainWindow *MainWindow::Instance() { return g_frame; }

MainMenu *MainWindow::MenuWindow() const { return static_cast<MainMenu *>(m_menu.data()); }

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    g_frame = this;
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Quillet"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quillet.svg")));

    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(QColor(0x40, 0x46, 0x50));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->viewport()->setMouseTracking(true);
    m_mdi->viewport()->installEventFilter(this);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::OnSubWindowActivated);

    panStatus = statusBar();
    panStatus->setSizeGripEnabled(true);

    BuildToolbar();
    BuildMenus();

    Timer1 = new ClockTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    connect(Timer1, &ClockTimer::timeout, this, &MainWindow::Timer1_Timer);
    Timer2 = new ClockTimer(this);
    InstallTests();

    mciIPA = new WaveDevice(this);
    gWaveDevice = mciIPA;
    m_recording = std::make_unique<Recording>(mciIPA, *this);
    connect(mciIPA, &WaveDevice::Done, this, &MainWindow::mciIPA_Done);
    connect(mciIPA, &WaveDevice::StatusUpdate, this, &MainWindow::mciIPA_StatusUpdate);

    // A quit signal closes the frame as File > Exit does.
    QPointer<MainWindow> self(this);
    OnQuitSignal([self] {
        if (self)
            self->close();
    });

    OnPreferences = [this] {
        PreferencesDialog dlg(this);
        dlg.exec();
        // A new sound folder decides the Test menu where no window of its own does.
        const QuilletChild *c = ActiveChild();
        if (!c || (c->WindowKind() != QuilletChild::Kind::IpaChart && c->WindowKind() != QuilletChild::Kind::WordList))
            UpdateTestAvailability();
    };

    // The main menu's word list links follow the catalogue.
    connect(&CatalogueNotifier::Instance(), &CatalogueNotifier::Changed, this, [this] {
        if (MainMenu *menu = MenuWindow())
            menu->SetupWordListOptions();
    });

    // Core code reports through these while the frame is up.
    SetStatusSink([this](const QString &sText) { SetStatusText(sText); });
    WordListDocument::ShowWarning = [this](const QString &sText) {
        QMessageBox::warning(QApplication::activeWindow() ? QApplication::activeWindow() : this,
                             WordListDocument::WarningTitle(), sText);
    };
}

MainWindow::~MainWindow()
{
    // The children go while the frame is whole: their closing may still call
    // it, and nothing may reach a slot of a half-destroyed frame afterwards.
    m_closing = true;
    disconnect(m_mdi, nullptr, this, nullptr);
    Timer1->stop();
    Timer2->stop();
    // Closed ones still waiting for their deferred deletion too.
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow *sub : m_mdi->findChildren<QMdiSubWindow *>())
        subs << sub;
    for (const QPointer<QMdiSubWindow> &sub : subs)
        delete sub.data();
    m_childOf.clear();
    delete m_help;
    m_mdi->viewport()->removeEventFilter(this);
    SetStatusSink({});
    WordListDocument::ShowWarning = [](const QString &sText) {
        qWarning("%s: %s", qPrintable(WordListDocument::WarningTitle()), qPrintable(sText));
    };
    m_recording.reset();
    if (gWaveDevice == mciIPA)
        gWaveDevice = nullptr;
    if (g_frame == this)
        g_frame = nullptr;
}

bool MainWindow::Startup()
{
    SetStatusText(QString());
    bCtrlLaunch = false;
    m_recording->bComparing = false;
    QString error;
    bool ok = false;
    try {
        ok = InitApplicationState(TempFolderOverride, &error);
    } catch (const std::exception &ex) {
        error = QString::fromLocal8Bit(ex.what());
    }
    if (!ok) {
        QMessageBox::information(this, QStringLiteral("Quillet"), error);
        return false;
    }
    mnuPreferences->setEnabled(gbWriteAccess);
    mnuEditMode->setEnabled(gbWriteAccess);
    // From here on failures are skipped.
    DeleteRecordingFile();
    if (QScreen *s = screen())
        SetTwipsPerPixel(s->logicalDotsPerInchX(), s->logicalDotsPerInchY());
    // 9105 x 6645 twips is the outer size, title bar and borders included;
    // those are known once the window manager has framed the window.
    m_outerSize = QSize(TwipsToPixelsX(9105), TwipsToPixelsY(6645));
    ApplyOuterSize(QMargins());
    TBar->hide();
    show();
    m_outerSizePending = true;
    if (QWindow *w = windowHandle(); w && !w->frameMargins().isNull())
        ApplyOuterSize(w->frameMargins());
    // Lists left in edit mode by a crash first: their titles come from their files.
    OfferLeftEditBackups(this);
    LoadWordListCatalogue();
    auto *menu = new MainMenu();
    m_menu = menu;
    AddChild(menu);
    if (OnInitTestGroups)
        OnInitTestGroups();
    return true;
}

void MainWindow::closeEvent(QCloseEvent *e)
{
    DeleteRecordingFile();
    m_closing = true;
    Timer1->stop();
    Timer2->stop();
    if (mciIPA)
        mciIPA->Command(QStringLiteral("Close"));
    m_mdi->closeAllSubWindows();
    if (m_help)
        m_help->close();
    e->accept();
}

void MainWindow::ApplyOuterSize(const QMargins &decorations)
{
    if (m_outerSize.isEmpty())
        return;
    const QSize inner(m_outerSize.width() - decorations.left() - decorations.right(),
                      m_outerSize.height() - decorations.top() - decorations.bottom());
    resize(inner.expandedTo(QSize(1, 1)));
    // Centred as a whole: move() places the outer rectangle.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(m_outerSize.width() / 2, m_outerSize.height() / 2));
    if (!decorations.isNull())
        m_outerSizePending = false;
}

bool MainWindow::event(QEvent *e)
{
    // The first time the window manager's frame is known, the outer size is
    // made right; later the user's own sizing stands.
    if (m_outerSizePending && (e->type() == QEvent::Move || e->type() == QEvent::Resize ||
                               e->type() == QEvent::WindowActivate || e->type() == QEvent::Expose)) {
        if (QWindow *w = windowHandle(); w && !w->frameMargins().isNull())
            ApplyOuterSize(w->frameMargins());
    }
    return QMainWindow::event(e);
}

void MainWindow::SetStatusText(const QString &sText) { panStatus->showMessage(sText); }
QString MainWindow::StatusText() const { return panStatus->currentMessage(); }
void MainWindow::SetStatusVisible(bool bVisible) { panStatus->setVisible(bVisible); }

QuilletChild *MainWindow::ActiveChild() const
{
    QMdiSubWindow *w = m_mdi->currentSubWindow();
    if (!w)
        w = m_mdi->activeSubWindow();
    return ChildOf(w);
}

QList<QuilletChild *> MainWindow::Children() const
{
    QList<QuilletChild *> list;
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (QuilletChild *c = ChildOf(w))
            list << c;
    return list;
}

QMdiSubWindow *MainWindow::AddChild(QuilletChild *child)
{
    QWidget *w = child->Widget();
    // Every child fills the workspace without border, caption or system buttons.
    // The child is known before the workspace takes it: an active frame
    // activates the new sub-window inside addSubWindow, and that activation
    // must already find the child to show its toolbar and menus.
    auto *sub = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
    sub->setWidget(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    sub->setSystemMenu(nullptr);
    m_childOf.insert(sub, child);
    // The child's widget goes first; its entry goes with it.
    connect(w, &QObject::destroyed, this, [this, sub] { m_childOf.remove(sub); });
    ConnectChild(child);
    m_mdi->addSubWindow(sub, Qt::FramelessWindowHint);
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    // An inactive frame (offscreen tests, a dialog open) gets no activation signal.
    OnSubWindowActivated(sub);
    return sub;
}

QuilletChild *MainWindow::ChildOf(QMdiSubWindow *w) const
{
    // Looked up by the sub-window's address alone: a sub-window being
    // destroyed (its child may still signal from its destructor) must not be
    // asked anything.
    return w ? m_childOf.value(w, nullptr) : nullptr;
}

void MainWindow::ConnectChild(QuilletChild *child)
{
    QuilletChildSignals *sig = child->Signals();
    QPointer<QWidget> w(child->Widget());
    auto isActive = [this, w] { return w && ActiveChild() && ActiveChild()->Widget() == w; };
    connect(sig, &QuilletChildSignals::StateChanged, this, [this, isActive] {
        if (isActive())
            ApplyChildState();
    });
    connect(sig, &QuilletChildSignals::StatusTextChanged, this, &MainWindow::SetStatusText);
    connect(sig, &QuilletChildSignals::PlayTimerRequested, this, [this](int iMs) {
        if (iMs < 0)
            Timer1->stop();
        else
            Timer1->start(iMs);
    });
    connect(sig, &QuilletChildSignals::TestTimerRequested, this, [this](int iMs) { Timer2->start(iMs); });
    connect(sig, &QuilletChildSignals::CloseRequested, this, [this, w] {
        if (w)
            if (auto *c = dynamic_cast<QuilletChild *>(w.data()))
                CloseChild(c);
    });
    connect(sig, &QuilletChildSignals::OndrelRequested, this, &MainWindow::CallOND);
    connect(sig, &QuilletChildSignals::StopTestRequested, this, &MainWindow::mnuTestStop_Click);
}

void MainWindow::InstallTests()
{
    TestControl::Frame f;
    f.Window = this;
    f.Timer2 = Timer2;
    f.StartFlag = &bStartTest;
    f.ActiveChild = [this] { return ActiveChild(); };
    f.Find = [this](const QString &sName, const QString &sTag) { return FindChild(sName, sTag); };
    f.OpenChart = [this](const QString &sName) { return OpenChildWindow(sName); };
    f.OpenWordList = [this](int i) { return OpenWordListWindow(i); };
    f.BringForward = [this](QuilletChild *c) { BringForward(c); };
    f.Close = [this](QuilletChild *c) { CloseChild(c); };
    f.SetTestButtonDown = [this](bool bDown) { SetButtonDown(QStringLiteral("Test"), bDown); };
    f.ApplyState = [this] { ApplyChildState(); };
    f.TestMenu = mnuTest;
    m_tests = new TestControl(std::move(f), this);
    OnTestSetup = [this] { m_tests->Setup(); };
    OnStartTest = [this] { m_tests->StartTest(); };
    OnStopTest = [this] { m_tests->StopTest(); };
    OnInitTestGroups = [] { InitTestGroups(); };
}

void MainWindow::ApplyChildState()
{
    QuilletChild *c = ActiveChild();
    const QString caption = c ? c->CaptionInFrame() : QString();
    const QString title = QStringLiteral("Quillet");
    setWindowTitle(caption.isEmpty() ? title : title + QStringLiteral(" - [") + caption + QLatin1Char(']'));
    if (!c) {
        ApplyMenus(nullptr);
        return;
    }
    SetStatusVisible(c->ShowsStatusBar());
    const QString shown = c->TBarButtons();
    if (shown.isEmpty()) {
        TBar->hide();
    } else {
        ShowTBarButtons(shown);
        const QString recording = m_recording->ButtonSet();
        if (gbTestMode)
            EnableTBarButtons(QStringLiteral("Test;"));
        else
            EnableTBarButtons(recording.isEmpty() ? c->TBarEnabledButtons() : recording);
    }
    if (gbTestMode)
        SetButtonDown(QStringLiteral("Test"), true);
    ApplyMenus(c);
    // The main menu and the word lists decide the Test menu by their sound;
    // the charts leave it as it is (and a recording leaves the buttons alone).
    const QuilletChild::Kind kind = c->WindowKind();
    if ((kind == QuilletChild::Kind::MainMenu || kind == QuilletChild::Kind::WordList)
        && m_recording->ButtonSet().isEmpty())
        UpdateTestAvailability();
}

void MainWindow::ApplyMenus(QuilletChild *c)
{
    const QuilletChild::Menus menus = c ? c->FrameMenus() : QuilletChild::Menus();
    const bool print = menus.testFlag(QuilletChild::Menu::PrintAndExport);
    for (QAction *a : {mnuExportBitmap, mnuExportChart, mnuPrint[0], mnuPrint[1]})
        a->setVisible(print);
    // A drawing has no background colour to keep.
    mnuBkgrdColor[1]->setEnabled(!(c && c->WindowKind() == QuilletChild::Kind::Diagram));
    for (QAction *a : mnuPlayback)
        a->setVisible(menus.testFlag(QuilletChild::Menu::Playback));
    mnuEditAction->setVisible(menus.testFlag(QuilletChild::Menu::Edit));
    ApplyRecordingMenu();

    const bool editMode = c && c->EditModeOn();
    m_indicatorAction->setVisible(editMode);
    mnuEditMode->setText(editMode ? QStringLiteral("&Exit Edit Mode") : QStringLiteral("&Enter Edit Mode"));
    for (QAction *a : {mnuEditFonts, mnuEditTitle, mnuEditSoundPath, mnuAddNewCategory, mnuDeleteCategory})
        a->setEnabled(editMode);
    const QString undo = editMode ? c->UndoText() : QString();
    const QString redo = editMode ? c->RedoText() : QString();
    mnuEditUndo->setEnabled(!undo.isEmpty());
    mnuEditUndo->setText(undo.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo ") + undo);
    mnuEditRedo->setEnabled(!redo.isEmpty());
    mnuEditRedo->setText(redo.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo ") + redo);

    // The learner's playback locks File, Test, Window and Help; edit mode
    // locks File, Test and Window.
    const bool playing = m_recording->LocksMenus();
    mnuFileAction->setEnabled(!playing && !editMode && !gbTestMode);
    mnuTestAction->setEnabled(gbTestMode
                              || (!playing && !editMode && !menus.testFlag(QuilletChild::Menu::NoTest)));
    mnuWindowAction->setEnabled(!playing && !editMode && !gbTestMode);
    mnuHelpAction->setEnabled(!playing);
    // A running test offers only its Stop.
    mnuTestSetup->setEnabled(!gbTestMode);
    mnuTestStopAction->setEnabled(gbTestMode);
}

QuilletChild *MainWindow::FindChild(const QString &sName, const QString &sTag) const
{
    for (QuilletChild *c : Children())
        if (c->Name() == sName && (sTag.isNull() || c->FormTag() == sTag))
            return c;
    return nullptr;
}

void MainWindow::BringForward(QuilletChild *child)
{
    if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(child->Widget()->parentWidget())) {
        m_mdi->setActiveSubWindow(sub);
        OnSubWindowActivated(sub);
    }
}

QuilletChild *MainWindow::OpenChildWindow(const QString &sName)
{
    if (QuilletChild *open = FindChild(sName)) {
        BringForward(open);
        return open;
    }
    QuilletChild *c = WindowRegistry::Create(sName);
    if (!c)
        return nullptr;
    AddChild(c);
    return c;
}

QuilletChild *MainWindow::OpenWordListWindow(int iCatalogueIndex)
{
    // A list's window is known by its file: rows naming the same file share it.
    int row = iCatalogueIndex;
    if (gaWordLists && row >= 0 && row < gaWordLists->size())
        if (const int first = CatalogueRowOfFile((*gaWordLists)[row].path); first >= 0)
            row = first;
    const QString tag = QString::number(row);
    if (QuilletChild *open = FindChild(QLatin1String(WindowNames::WordList), tag)) {
        BringForward(open);
        return open;
    }
    QuilletChild *c = WindowRegistry::Create(QLatin1String(WindowNames::WordList));
    if (!c)
        return nullptr;
    c->Initialize(tag);
    AddChild(c);
    return c;
}

void MainWindow::CloseChild(QuilletChild *child)
{
    if (!child)
        return;
    if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(child->Widget()->parentWidget()))
        sub->close();
    else
        child->Widget()->close();
}

void MainWindow::OnSubWindowActivated(QMdiSubWindow *w)
{
    if (m_closing)
        return;
    if (!w) {
        // Only the last child's closing leaves the workspace empty; a frame
        // that merely lost the focus keeps its active child.
        if (m_mdi->subWindowList().isEmpty()) {
            m_lastActive = nullptr;
            ApplyChildState();
        }
        return;
    }
    if (!w->isMaximized())
        w->showMaximized();
    if (w == m_lastActive)
        return;
    QuilletChild *c = ChildOf(w);
    if (!c)
        return; // not one of ours yet: its own activation comes once it is
    if (QuilletChild *old = ChildOf(m_lastActive))
        old->Deactivate();
    m_lastActive = w;
    SetStatusText(QString());
    if (c->MenusAfterActivation()) {
        // The menus come up once the window has done its own activation.
        SetStatusVisible(c->ShowsStatusBar());
        if (c->TBarButtons().isEmpty())
            TBar->hide();
        else {
            ShowTBarButtons(c->TBarButtons());
            EnableTBarButtons(c->TBarEnabledButtons());
        }
        ApplyMenus(nullptr);
    } else {
        ApplyChildState();
    }
    QPointer<QMdiSubWindow> guard(w);
    c->Activate();
    if (guard && ChildOf(m_mdi->currentSubWindow()) == c)
        ApplyChildState();
}

void MainWindow::RebuildWindowMenu()
{
    mnuWindow->clear();
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        ++n;
        const QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        QAction *a = mnuWindow->addAction(QStringLiteral("&%1 %2").arg(n).arg(caption));
        a->setCheckable(true);
        a->setChecked(sub == m_mdi->currentSubWindow());
        QPointer<QMdiSubWindow> guard(sub);
        connect(a, &QAction::triggered, this, [this, guard] {
            if (guard) {
                m_mdi->setActiveSubWindow(guard);
                OnSubWindowActivated(guard);
            }
        });
    }
}

void MainWindow::ToolbarClick(const QString &sKey)
{
    QuilletChild *c = ActiveChild();
    if (sKey == QLatin1String("PlayOnly")) {
        if (c)
            c->Play(0);
    } else if (sKey == QLatin1String("PlayInterVocalic")) {
        if (c)
            c->Play(1);
    } else if (sKey == QLatin1String("PlaySlow")) {
        if (c)
            c->PlaySlow();
    } else if (sKey == QLatin1String("Record")) {
        RecordSound(IsButtonDown(sKey));
    } else if (sKey == QLatin1String("StopRec")) {
        if (mciIPA && mciIPA->Mode() == WaveDevice::Recording)
            StopRecording();
        else
            PlayRecording(false, false);
    } else if (sKey == QLatin1String("PlayRec")) {
        PlayRecording(IsButtonDown(sKey), false);
    } else if (sKey == QLatin1String("PlayRecSpeaker")) {
        PlayRecording(IsButtonDown(sKey), true);
    } else if (sKey == QLatin1String("Pitch")) {
        if (c)
            c->ShowPitchPlot();
    } else if (sKey == QLatin1String("Test")) {
        if (IsButtonDown(sKey))
            mnuTestSetup->trigger();
        else
            mnuTestStop_Click();
    } else if (sKey == QLatin1String("Exit")) {
        if (m_mdi->subWindowList().size() <= 1)
            close();
        else if (QMdiSubWindow *sub = m_mdi->currentSubWindow())
            sub->close();
    }
}

void MainWindow::StartTest()
{
    if (OnStartTest)
        OnStartTest();
}

void MainWindow::mnuTestStop_Click()
{
    if (OnStopTest)
        OnStopTest();
}

void MainWindow::Timer1_Timer()
{
    Timer1->stop();
    if (QuilletChild *c = ActiveChild())
        c->Play(0);
}

void MainWindow::ShowHelp()
{
    if (!m_help)
        m_help = new HelpWindow(this);
    static_cast<HelpWindow *>(m_help.data())->ShowContents();
}

void MainWindow::ShowAbout()
{
    AboutDialog dlg(this);
    dlg.exec();
}

void MainWindow::UpdateTestAvailability()
{
    QuilletChild *c = ActiveChild();
    const QString name = c ? c->Name() : QString();
    bool enabled = false;
    if (name == QLatin1String(WindowNames::ConsonantChart))
        enabled = FileExists(gsSoundPath + QStringLiteral("Con*.wav"));
    else if (name == QLatin1String(WindowNames::VowelChart))
        enabled = FileExists(gsSoundPath + QStringLiteral("Vow*.wav"));
    else if (name == QLatin1String(WindowNames::WordList) || name == QLatin1String(WindowNames::MainMenu))
        enabled = true;
    // The learner's playback and word list edit mode keep the Test menu shut.
    if (m_recording->LocksMenus() || (c && c->EditModeOn()))
        enabled = false;
    enabled = enabled || gbTestMode; // Stop stays in reach
    mnuTestAction->setEnabled(enabled);
    Button(QStringLiteral("Test"))->setEnabled(enabled);
}

void UpdateTestAvailability()
{
    if (MainWindow *f = MainWindow::Instance())
        f->UpdateTestAvailability();
}

QString ActiveSoundFile()
{
    MainWindow *f = MainWindow::Instance();
    return f ? ActiveSoundFileOf(f->ActiveChild()) : QString();
}

// ---------------------------------------------------------------- sound and hand-off

void MainWindow::RecordSound(bool bStart) { m_recording->RecordSound(bStart); }
void MainWindow::StopRecording() { m_recording->StopRecording(); }
void MainWindow::PlayRecording(bool bStart, bool bCompare) { m_recording->PlayRecording(bStart, bCompare); }
void MainWindow::mciIPA_Done() { m_recording->mciIPA_Done(); }
void MainWindow::mciIPA_StatusUpdate() { m_recording->mciIPA_StatusUpdate(); }
bool MainWindow::Comparing() const { return m_recording->Comparing(); }
void MainWindow::Beep() { QApplication::beep(); }
void MainWindow::RecordingStateChanged() { ApplyChildState(); }

void MainWindow::CallOND() { bCtrlLaunch = RunOndrelHandOff(bCtrlLaunch, AnalysisHandOffDesktopUi(this)); }

void CenterForm(QWidget *w, bool bOnScreen)
{
    if (!w)
        return;
    const QSize size = w->frameGeometry().size().isValid() ? w->frameGeometry().size() : w->size();
    if (bOnScreen) {
        QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        const QRect g = s->geometry();
        w->move(g.left() + (g.width() - size.width()) / 2, g.top() + (g.height() - size.height()) / 2);
        return;
    }
    MainWindow *f = MainWindow::Instance();
    if (!f)
        return;
    const bool child = w->parentWidget() && qobject_cast<QMdiSubWindow *>(w->parentWidget());
    const QRect fg = f->frameGeometry();
    const int top = (child ? 0 : fg.top()) + (fg.height() - size.height()) / 2;
    const int left = (child ? 0 : fg.left()) + (fg.width() - size.width()) / 2;
    if (child)
        w->parentWidget()->move(left, top);
    else
        w->move(left, top);
}
