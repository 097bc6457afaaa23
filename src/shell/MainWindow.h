#pragma once
// The main frame: MDI workspace, toolbar, menus, status bar, timers and the
// one wave device. It pulls what it shows from the active child window's
// queries and answers the child's requests; children never reach in here.
#include <QMainWindow>
#include <QMargins>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/QuilletChild.h"
#include "audio/RecordingUi.h"

class ClockTimer;
class QAction;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TestControl;
class Recording;
class WaveDevice;
class MainMenu;

class MainWindow : public QMainWindow, public RecordingUi {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    static MainWindow *Instance();

    // The start-up sequence (the frame's load handler). Returns false when it
    // stopped early with a message (the frame then stays without a main menu).
    bool Startup();

    // Toolbar button sets ("PlayOnly;Exit;").
    void ShowTBarButtons(const QString &sKeys);
    void EnableTBarButtons(const QString &sKeys);
    static bool InSet(const QString &sKeys, const QString &sKey);
    static const QStringList &ButtonKeys(); // the fourteen keys in toolbar order

    QAction *Button(const QString &sKey) const;          // toolbar button by key
    QToolButton *ButtonWidget(const QString &sKey) const; // its widget (geometry, tests)
    bool IsButtonDown(const QString &sKey) const override;
    void SetButtonDown(const QString &sKey, bool bDown) override; // no click is raised
    QString ButtonStatusText(const QString &sKey) const;

    // Status bar text and visibility.
    void SetStatusText(const QString &sText);
    QString StatusText() const;
    void SetStatusVisible(bool bVisible);

    // Child windows.
    QuilletChild *ActiveChild() const override;
    QList<QuilletChild *> Children() const;
    QMdiSubWindow *AddChild(QuilletChild *child); // shown maximised and activated
    QuilletChild *OpenChildWindow(const QString &sName); // single windows: brings an open one forward
    QuilletChild *OpenWordListWindow(int iCatalogueIndex);
    QuilletChild *FindChild(const QString &sName, const QString &sTag = QString()) const;
    void CloseChild(QuilletChild *child);
    void BringForward(QuilletChild *child); // activates an open child
    MainMenu *MenuWindow() const;
    QMdiArea *Workspace() const { return m_mdi; }
    // Shows what the active child asks for: toolbar, status bar, menus, the
    // edit-mode indicator and the Test menu's state.
    void ApplyChildState();
    // The Test menu and button by the active window and the sound folder.
    void UpdateTestAvailability();

    // Frame commands the windows and tests call.
    void Exit();
    void ToolbarClick(const QString &sKey); // as if the button was clicked
    void StartTest();                       // listening tests hook in here
    void mnuTestStop_Click();
    void CallOND(); // hand-off to Ondrel on gsOndrelListFile (src/analysis)

    // Recording and comparison (audio).
    void RecordSound(bool bStart);
    void StopRecording();
    void PlayRecording(bool bStart, bool bCompare);
    void mciIPA_Done();
    void mciIPA_StatusUpdate();
    bool Comparing() const;

    // The frame's own fields and controls (read by its tests).
    bool bCtrlLaunch = false;
    bool bStartTest = false;
    WaveDevice *mciIPA = nullptr;
    QToolBar *TBar = nullptr;
    QLineEdit *txtEditModeIndicator = nullptr;
    QStatusBar *panStatus = nullptr;
    ClockTimer *Timer1 = nullptr; // the one-shot delayed play
    ClockTimer *Timer2 = nullptr; // the chart test cycle

    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QMenu *mnuTest = nullptr;
    QMenu *mnuWindow = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuFileAction = nullptr; // menu-bar entries, for enabling and hiding
    QAction *mnuEditAction = nullptr;
    QAction *mnuTestAction = nullptr;
    QAction *mnuWindowAction = nullptr;
    QAction *mnuHelpAction = nullptr;
    QAction *mnuPlayback[3] = {};
    QAction *mnuRecord[4] = {}; // Record, Play Recording, Compare (the toolbar's buttons), separator
    QMenu *mnuExportBitmapMenu = nullptr;
    QAction *mnuExportBitmap = nullptr;
    QAction *mnuBkgrdColor[2] = {};
    QAction *mnuPrint[2] = {};
    QAction *mnuExportChart = nullptr; // File > Export Chart... (PDF, SVG, PNG)
    QAction *mnuPreferences = nullptr;
    QAction *mnuExitSeparator = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuEditMode = nullptr;
    QAction *mnuEditFonts = nullptr;
    QAction *mnuEditTitle = nullptr;
    QAction *mnuEditSoundPath = nullptr;
    QMenu *mnuAddNewCategoryMenu = nullptr;
    QAction *mnuAddNewCategory = nullptr;
    QAction *mnuInsert[2] = {};
    QAction *mnuDeleteCategory = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QAction *mnuTestSetup = nullptr;
    QAction *mnuTestStopAction = nullptr;
    QAction *mnuUsing = nullptr;
    QAction *mnuAbout = nullptr;
    QMenu *mnuBrenlowCons = nullptr;
    QMenu *mnuBrenlowVows = nullptr;

    // Hooks later subsystems install (preferences dialog, test setup, ...).
    std::function<void()> OnPreferences;
    std::function<void()> OnTestSetup;
    std::function<void()> OnStartTest;
    std::function<void()> OnStopTest;
    std::function<void()> OnInitTestGroups;
    TestControl *Tests() const { return m_tests; }

    // Where the start-up takes the temporary folder from (tests); null = system.
    QString TempFolderOverride;

    // Sizes the frame so that its outer size, with the window manager's
    // decorations, is the design size, and centres it on the screen.
    void ApplyOuterSize(const QMargins &decorations);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

    // RecordingUi
    void Beep() override;
    void RecordingStateChanged() override;

private:
    void ConnectChild(QuilletChild *child);
    void InstallTests(); // the listening tests' handlers
    QuilletChild *ChildOf(QMdiSubWindow *w) const;
    void ApplyMenus(QuilletChild *c);
    void ApplyRecordingMenu(); // the recording entries follow their toolbar buttons
    void BuildToolbar();
    void BuildMenus();
    void OnSubWindowActivated(QMdiSubWindow *w);
    void RebuildWindowMenu();
    void Timer1_Timer();
    void ShowHelp();
    void ShowAbout();
    void ToolbarMouseDown(int x, Qt::KeyboardModifiers mods);
    void ToolbarMouseMove(int x);
    int ButtonLeft(const QString &sKey) const;
    int ButtonRight(const QString &sKey) const;

    QMdiArea *m_mdi = nullptr;
    QPointer<QWidget> m_menu;
    QHash<QString, QAction *> m_buttons;
    QHash<QString, QString> m_statusTexts;
    QPointer<QMdiSubWindow> m_lastActive;
    QPointer<QWidget> m_help;
    QAction *m_indicatorAction = nullptr;
    bool m_syncingIndicator = false;
    bool m_closing = false;
    bool m_iconsLoaded = false;
    QSize m_outerSize;               // pixels, decorations included
    bool m_outerSizePending = false; // until the decorations are known
    std::unique_ptr<Recording> m_recording;
    TestControl *m_tests = nullptr;
    QHash<const QMdiSubWindow *, QuilletChild *> m_childOf; // every child added, by its sub-window
};

// The program-wide module procedures of the frame.
void UpdateTestAvailability();
void CenterForm(QWidget *w, bool bOnScreen = false);
// The in-context sample or sound file of the frame's active child window.
QString ActiveSoundFile();
