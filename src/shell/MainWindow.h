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

    static MainWindow *instance();

    // The start-up sequence (the frame's load handler). Returns false when it
    // stopped early with a message (the frame then stays without a main menu).
    bool startup();

    // Toolbar button sets ("PlayOnly;Exit;").
    void showTBarButtons(const QString &keys);
    void enableTBarButtons(const QString &keys);
    static bool inSet(const QString &keys, const QString &key);
    static const QStringList &buttonKeys(); // the fourteen keys in toolbar order

    QAction *button(const QString &key) const;          // toolbar button by key
    QToolButton *buttonWidget(const QString &key) const; // its widget (geometry, tests)
    bool isButtonDown(const QString &key) const override;
    void setButtonDown(const QString &key, bool down) override; // no click is raised
    QString buttonStatusText(const QString &key) const;

    // Status bar text and visibility.
    void setStatusText(const QString &text);
    QString statusText() const;
    void setStatusVisible(bool visible);

    // Child windows.
    QuilletChild *activeChild() const override;
    QList<QuilletChild *> childWindows() const;
    QMdiSubWindow *addChild(QuilletChild *child); // shown maximised and activated
    QuilletChild *openChildWindow(const QString &name); // single windows: brings an open one forward
    QuilletChild *openWordListWindow(int catalogueIndex);
    QuilletChild *findChildWindow(const QString &name, const QString &tag = QString()) const;
    void closeChild(QuilletChild *child);
    void bringForward(QuilletChild *child); // activates an open child
    MainMenu *menuWindow() const;
    QMdiArea *workspace() const { return m_mdi; }
    // Shows what the active child asks for: toolbar, status bar, menus, the
    // edit-mode indicator and the Test menu's state.
    void applyChildState();
    // The Test menu and button by the active window and the sound folder.
    void updateTestAvailability();

    // Frame commands the windows and tests call.
    void exit();
    void toolbarClick(const QString &key); // as if the button was clicked
    void startTest();                       // listening tests hook in here
    void testStopMenuClicked();
    void callOND(); // hand-off to Ondrel on analysisListFile (src/analysis)

    // Recording and comparison (audio).
    void recordSound(bool start);
    void stopRecording();
    void playRecording(bool start, bool compare);
    void waveDone();
    void waveStatusUpdated();
    bool comparing() const;

    // The frame's own fields and controls (read by its tests).
    bool ctrlLaunch = false;
    bool startTestRequested = false;
    WaveDevice *waveDevice = nullptr;
    QToolBar *toolbar = nullptr; // null until a window first shows it
    QLineEdit *editModeIndicatorEdit = nullptr;
    QStatusBar *panStatus = nullptr;
    ClockTimer *timer1 = nullptr; // the one-shot delayed play
    ClockTimer *timer2 = nullptr; // the chart test cycle

    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *testMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QAction *fileAction = nullptr; // menu-bar entries, for enabling and hiding
    QAction *editAction = nullptr;
    QAction *testAction = nullptr;
    QAction *windowAction = nullptr;
    QAction *helpAction = nullptr;
    QAction *playbackAction[3] = {};
    QAction *recordAction[4] = {}; // Record, Play Recording, Compare (the toolbar's buttons), separator
    QMenu *exportBitmapMenu = nullptr;
    QAction *exportBitmapAction = nullptr;
    QAction *bkgrdColorAction[2] = {};
    QAction *printAction[2] = {};
    QAction *exportChartAction = nullptr; // File > Export Chart... (PDF, SVG, PNG)
    QAction *preferencesAction = nullptr;
    QAction *exitSeparatorAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *editModeAction = nullptr;
    QAction *editFontsAction = nullptr;
    QAction *editTitleAction = nullptr;
    QAction *editSoundPathAction = nullptr;
    QMenu *addNewCategoryMenu = nullptr;
    QAction *addNewCategoryAction = nullptr;
    QAction *insertMenuActions[2] = {};
    QAction *deleteCategoryAction = nullptr;
    QAction *editUndoAction = nullptr;
    QAction *editRedoAction = nullptr;
    QAction *testSetupAction = nullptr;
    QAction *testStopAction = nullptr;
    QAction *usingAction = nullptr;
    QAction *aboutAction = nullptr;
    QMenu *brenlowConsMenu = nullptr;
    QMenu *brenlowVowsMenu = nullptr;

    // Hooks later subsystems install (preferences dialog, test setup, ...).
    std::function<void()> onPreferences;
    std::function<void()> onTestSetup;
    std::function<void()> onStartTest;
    std::function<void()> onStopTest;
    TestControl *tests() const { return m_tests; }
    bool testRunning() const;

    // Where the start-up takes the temporary folder from (tests); null = system.
    QString tempFolderOverride;

    // Sizes the frame so that its outer size, with the window manager's
    // decorations, is the design size, and centres it on the screen.
    void applyOuterSize(const QMargins &decorations);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

    // RecordingUi
    void beep() override;
    void recordingStateChanged() override;

private:
    void connectChild(QuilletChild *child);
    void installTests(); // the listening tests' handlers
    QuilletChild *childOf(QMdiSubWindow *w) const;
    void applyMenus(QuilletChild *c);
    void applyRecordingMenu(); // the recording entries follow their toolbar buttons
    void buildToolbar();  // the buttons' actions
    void ensureToolbar(); // the toolbar itself, when first shown
    void hideToolbar();
    void buildMenus();
    void onSubWindowActivated(QMdiSubWindow *w);
    void rebuildWindowMenu();
    void timer1Fired();
    void showHelp();
    void showAbout();
    void toolbarMouseDown(int x, Qt::KeyboardModifiers mods);
    void toolbarMouseMove(int x);
    int buttonLeft(const QString &key) const;
    int buttonRight(const QString &key) const;

    QMdiArea *m_mdi = nullptr;
    QPointer<QWidget> m_menu;
    QHash<QString, QAction *> m_buttons;
    QHash<QString, QString> m_statusTexts;
    QPointer<QMdiSubWindow> m_lastActive;
    QPointer<QWidget> m_help;
    QAction *m_indicatorAction = nullptr;
    bool m_syncingIndicator = false;
    bool m_closing = false;
    bool m_editModeShown = false; // the toolbar's edit-mode indicator
    QSize m_outerSize;               // pixels, decorations included
    bool m_outerSizePending = false; // until the decorations are known
    std::unique_ptr<Recording> m_recording;
    TestControl *m_tests = nullptr;
    QHash<const QMdiSubWindow *, QuilletChild *> m_childOf; // every child added, by its sub-window
};

// The program-wide module procedures of the frame.
void updateTestAvailability();
void centerForm(QWidget *w, bool onScreen = false);
// The in-context sample or sound file of the frame's active child window.
QString activeSoundFile();
