// The frame's menu bar and toolbar: building them, the buttons' state, and
// the toolbar's mouse handling.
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

// One toolbar entry. The key names the action, its two icon files and its status text. Separator
// entries get no icon, text or click handler. twoState makes the action checkable. The tooltip is
// also the action's text, and status is what the status bar shows while the mouse is over the
// button.
struct ButtonDef {
    const char *key;
    bool separator;
    bool twoState;
    const char *tooltip;
    const char *status;
};

// The toolbar, in order.
const ButtonDef kButtons[] = {
    {"PlayOnly", false, false, "Listen to a sample of the selected sound by itself", "Play Sample Sound"},
    {"PlayInterVocalic", false, false, "Listen to a sample of the selected sound in a sample context",
     "Play Sound in Context"},
    {"PlaySlow", false, false, "Slowed Replay", ""},
    {"PlaySeparator", true, false, "", ""},
    {"Record", false, true, "Record yourself for comparison with prerecorded sound", "Record For Comparison"},
    {"StopRec", false, false, "Stop recording or playback", "Stop"},
    {"PlayRec", false, true, "Play recording of your sound", "Play Recording"},
    {"PlayRecSpeaker", false, true, "Compare your recording with the prerecorded sound",
     "Compare Recording w/Prerecording"},
    {"RecSeparator", true, false, "", ""},
    {"Pitch", false, false, "Show a pitch graph of the selected item(s)", "Pitch Graph"},
    {"PitchSeparator", true, false, "", ""},
    {"Test", false, true, "Start a listening test", "Listening Test"},
    {"TestSeparator", true, false, "", ""},
    {"Exit", false, false, "Close the current window", "Close Current Window"},
};

// Looks up two resource files named after the key: ":/icons/Record.svg" for the normal state and
// ":/icons/Record-disabled.svg" for the disabled state when the key is "Record". The empty QSize
// registers each file for any size. ensureToolbar never calls this for separators.
QIcon buttonIcon(const QString &key)
{
    // Scalable pictures: one file per state, rendered at whatever size is drawn.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/%1.svg").arg(key), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/icons/%1-disabled.svg").arg(key), QSize(), QIcon::Disabled);
    return icon;
}

} // namespace

const QStringList &MainWindow::buttonKeys()
{
    // Built once, on the first call, from every kButtons entry in toolbar order, separators
    // included. This lets showTBarButtons show or hide separators by the same key set as buttons.
    static const QStringList keys = [] {
        QStringList k;
        for (const ButtonDef &b : kButtons)
            k << QString::fromLatin1(b.key);
        return k;
    }();
    return keys;
}

// Makes one action per kButtons entry, owned by the frame. Each action is stored in m_buttons
// under its key, and its status text goes into m_statusTexts under the same key. buildMenus
// connects to the recording buttons through button(), so these actions must exist before it runs.
void MainWindow::buildToolbar()
{
    // The buttons' actions are there from the start (the File menu's
    // recording entries stand for them); the toolbar that shows them is
    // made when a window first asks for it, which keeps it and the pictures
    // it loads off the start-up path.
    for (const ButtonDef &b : kButtons) {
        const QString key = QString::fromLatin1(b.key);
        auto *a = new QAction(this);
        if (b.separator) {
            a->setSeparator(true);
        } else {
            a->setText(QString::fromLatin1(b.tooltip));
            a->setToolTip(QString::fromLatin1(b.tooltip));
            a->setCheckable(b.twoState);
            // The key is captured by value, so each button's click reaches toolbarClick with its
            // own key.
            connect(a, &QAction::triggered, this, [this, key] { toolbarClick(key); });
        }
        // The action's object name is its key; ensureToolbar also gives the same name to the
        // button widget.
        a->setObjectName(key);
        m_buttons.insert(key, a);
        m_statusTexts.insert(key, QString::fromLatin1(b.status));
    }
}

// Runs its body only once, guarded by the toolbar pointer. It puts the existing actions on a
// fixed, hidden toolbar and gives the non-separator ones their icons. It hooks this frame's
// eventFilter onto every button widget, the bar itself and a spacer, so mouse presses and moves
// anywhere on the bar reach toolbarMouseDown and toolbarMouseMove. The edit-mode indicator is
// added last, at the right end.
void MainWindow::ensureToolbar()
{
    if (toolbar)
        return;
    toolbar = new QToolBar(QStringLiteral("toolbar"), this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    // Hiding the toggle action, together with blocking the context menu, leaves the user no way to
    // switch the toolbar off by hand.
    toolbar->toggleViewAction()->setVisible(false);
    // The toolbar starts hidden; showTBarButtons shows it along with the chosen buttons.
    toolbar->hide();
    addToolBar(Qt::TopToolBarArea, toolbar);

    for (const ButtonDef &b : kButtons) {
        QAction *a = m_buttons.value(QString::fromLatin1(b.key));
        // Icons are set only here, so the SVG files are read the first time the toolbar is made,
        // not at start-up.
        if (!b.separator)
            a->setIcon(buttonIcon(QString::fromLatin1(b.key)));
        toolbar->addAction(a);
        if (b.separator)
            continue;
        // widgetForAction gives the button Qt made for the action. Mouse tracking makes MouseMove
        // events arrive without a mouse button held, and these feed the hover status text.
        if (QWidget *w = toolbar->widgetForAction(a)) {
            w->setObjectName(QString::fromLatin1(b.key));
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }
    // The bar itself is watched too, so a move over a gap between buttons reaches
    // toolbarMouseMove, finds no button and clears the status text.
    toolbar->setMouseTracking(true);
    toolbar->installEventFilter(this);

    // The spacer expands to take the free width, which pushes the indicator to the right edge. Its
    // filter also makes moves over the empty part clear the status text.
    QWidget *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spacer->setMouseTracking(true);
    spacer->installEventFilter(this);
    toolbar->addWidget(spacer);
    editModeIndicatorEdit = new QLineEdit(QStringLiteral("EDIT MODE"), toolbar);
    editModeIndicatorEdit->setObjectName(QStringLiteral("editModeIndicatorEdit"));
    editModeIndicatorEdit->setReadOnly(true);
    editModeIndicatorEdit->setFrame(false);
    editModeIndicatorEdit->setAlignment(Qt::AlignCenter);
    editModeIndicatorEdit->setFocusPolicy(Qt::NoFocus);
    QFont f = editModeIndicatorEdit->font();
    f.setBold(true);
    editModeIndicatorEdit->setFont(f);
    // Fixed width: the bold "EDIT MODE" text plus 24 pixels of margin, so the field never grows or
    // shrinks with the toolbar.
    editModeIndicatorEdit->setFixedWidth(editModeIndicatorEdit->fontMetrics().horizontalAdvance(QStringLiteral("EDIT MODE")) + 24);
    editModeIndicatorEdit->setStyleSheet(
        QStringLiteral("QLineEdit { color: #8b0000; background: palette(button); border: none; }"));
    // In a toolbar, the action that addWidget returns decides whether the widget is shown. So its
    // visibility is started from m_editModeShown rather than from the line edit.
    QAction *ind = toolbar->addWidget(editModeIndicatorEdit);
    ind->setObjectName(QStringLiteral("editModeIndicatorAction"));
    ind->setVisible(m_editModeShown);
    // The indicator's visibility follows the line edit's own show/hide calls.
    editModeIndicatorEdit->installEventFilter(this);
    // Kept so that eventFilter can copy the line edit's show and hide calls onto this action.
    m_indicatorAction = ind;
}

// Fills the menu bar with File, Edit, Test, Window and Help, and builds two popup menus that never
// appear in the bar. Most items forward to activeChild() and do nothing when there is no active
// child. Several items start hidden or disabled here. The three recording items in File stay in
// step with their toolbar buttons through applyRecordingMenu.
void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();

    fileMenu = new QMenu(QStringLiteral("&File"), this);
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    // playbackAction holds the two playback items and the separator after them, so all three are
    // hidden together.
    playbackAction[0] = fileMenu->addAction(QStringLiteral("&Playback"));
    playbackAction[0]->setShortcut(QKeySequence(Qt::Key_F4));
    connect(playbackAction[0], &QAction::triggered, this, [this] {
        if (QuilletChild *c = activeChild())
            c->play(0);
    });
    playbackAction[1] = fileMenu->addAction(QStringLiteral("&Slowed Playback"));
    playbackAction[1]->setShortcut(QKeySequence(Qt::Key_F5));
    connect(playbackAction[1], &QAction::triggered, this, [this] {
        if (QuilletChild *c = activeChild())
            c->playSlow();
    });
    // addSeparator returns an action, so the separator can be kept in the same array as the items
    // and hidden with them.
    playbackAction[2] = fileMenu->addSeparator();
    for (QAction *a : playbackAction)
        a->setVisible(false);

    // The toolbar cannot be reached with Tab: its recording buttons are here
    // too, with keys. Each stands for its button (shown, enabled and down as
    // it is), so a second press stops what the first started.
    const struct {
        const char *key;
        const char *caption;
        Qt::Key shortcut;
    } recordItems[] = {
        {"Record", "&Record Yourself", Qt::Key_F6},
        {"PlayRec", "Play Your Recordin&g", Qt::Key_F7},
        {"PlayRecSpeaker", "Co&mpare with the Sample", Qt::Key_F8},
    };
    // The object name is the key with a lower-case first letter plus "Action"; for example,
    // "PlayRec" becomes "playRecAction".
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(recordItems[i].key);
        QAction *item = fileMenu->addAction(QString::fromLatin1(recordItems[i].caption));
        item->setObjectName(key.left(1).toLower() + key.mid(1) + QStringLiteral("Action"));
        item->setShortcut(QKeySequence(recordItems[i].shortcut));
        item->setCheckable(true);
        // Also on the frame itself: the keys still stop a playback while it
        // locks the File menu.
        addAction(item);
        QAction *buttonItem = button(key);
        connect(item, &QAction::triggered, this, [this, buttonItem] {
            // The item fires its button only when that button is enabled and is on show in a
            // visible toolbar; otherwise the press only resyncs the menu. The item is checkable,
            // so a press flips its own check. applyRecordingMenu then copies the button's checked
            // state back, so the item always ends up matching the button.
            if (buttonItem->isEnabled() && toolbar && !toolbar->isHidden() && buttonItem->isVisible())
                buttonItem->trigger();
            applyRecordingMenu();
        });
        // changed covers the button's enabled and visible changes, and toggled covers its down
        // state. Either one brings the three items back in step.
        connect(buttonItem, &QAction::changed, this, &MainWindow::applyRecordingMenu);
        connect(buttonItem, &QAction::toggled, this, &MainWindow::applyRecordingMenu);
        recordAction[i] = item;
    }
    // The trailing separator is stored last. applyRecordingMenu returns early while this entry is
    // unset, so the button signals connected in the loop above do no work before all four entries
    // exist.
    recordAction[3] = fileMenu->addSeparator();
    applyRecordingMenu();

    exportBitmapMenu = new QMenu(QStringLiteral("&Export as Bitmap to Clipboard"), fileMenu);
    // Index 0 asks for a white background and index 1 for a coloured one. This reaches
    // quilletPrint as its second argument, with the first argument false; the Print item passes
    // true and false instead.
    bkgrdColorAction[0] = exportBitmapMenu->addAction(QStringLiteral("&White Background"));
    bkgrdColorAction[1] = exportBitmapMenu->addAction(QStringLiteral("&Colored Background"));
    for (int i = 0; i < 2; ++i)
        connect(bkgrdColorAction[i], &QAction::triggered, this, [this, i] {
            if (QuilletChild *c = activeChild())
                c->quilletPrint(false, i == 1);
        });
    // addMenu returns the action that stands for the submenu, so the whole submenu can be hidden
    // through that one action.
    exportBitmapAction = fileMenu->addMenu(exportBitmapMenu);
    exportBitmapAction->setVisible(false);
    exportChartAction = fileMenu->addAction(QStringLiteral("Export &Chart..."));
    exportChartAction->setObjectName(QStringLiteral("exportChartAction"));
    connect(exportChartAction, &QAction::triggered, this, [this] {
        if (QuilletChild *c = activeChild())
            c->exportChart();
    });
    exportChartAction->setVisible(false);
    printAction[0] = fileMenu->addAction(QStringLiteral("&Print"));
    connect(printAction[0], &QAction::triggered, this, [this] {
        if (QuilletChild *c = activeChild())
            c->quilletPrint(true, false);
    });
    // The separator after Print is hidden along with it.
    printAction[1] = fileMenu->addSeparator();
    printAction[0]->setVisible(false);
    printAction[1]->setVisible(false);

    preferencesAction = fileMenu->addAction(QStringLiteral("Pre&ferences"));
    connect(preferencesAction, &QAction::triggered, this, [this] {
        // onPreferences is called only when it is set; otherwise the item does nothing.
        if (onPreferences)
            onPreferences();
    });
    exitSeparatorAction = fileMenu->addSeparator();
    exitAction = fileMenu->addAction(QStringLiteral("E&xit"));
    // Exit goes through QWidget::close, so the frame's close handling still decides whether it
    // actually closes.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    fileAction = bar->addMenu(fileMenu);

    editMenu = new QMenu(QStringLiteral("&Edit"), this);
    editMenu->setObjectName(QStringLiteral("editMenu"));
    // Connects an item to a QuilletChild member function, which is called on whichever child is
    // active when the item fires; nothing happens if no child is active.
    auto childCall = [this](QAction *a, void (QuilletChild::*op)()) {
        connect(a, &QAction::triggered, this, [this, op] {
            if (QuilletChild *c = activeChild())
                (c->*op)();
        });
    };
    editModeAction = editMenu->addAction(QStringLiteral("&Enter Edit Mode"));
    childCall(editModeAction, &QuilletChild::editMode);
    editFontsAction = editMenu->addAction(QStringLiteral("&Fonts..."));
    childCall(editFontsAction, &QuilletChild::editFonts);
    editTitleAction = editMenu->addAction(QStringLiteral("Word List &Title..."));
    childCall(editTitleAction, &QuilletChild::editTitle);
    editSoundPathAction = editMenu->addAction(QStringLiteral("Word List's &Sound File Path..."));
    childCall(editSoundPathAction, &QuilletChild::editSoundPath);
    addNewCategoryMenu = new QMenu(QStringLiteral("&Add New Category"), editMenu);
    insertMenuActions[0] = addNewCategoryMenu->addAction(QStringLiteral("Insert &Before Current"));
    insertMenuActions[1] = addNewCategoryMenu->addAction(QStringLiteral("Insert &After Current"));
    for (int i = 0; i < 2; ++i)
        connect(insertMenuActions[i], &QAction::triggered, this, [this, i] {
            if (QuilletChild *c = activeChild())
                c->addNewCategory(i);
        });
    addNewCategoryAction = editMenu->addMenu(addNewCategoryMenu);
    deleteCategoryAction = editMenu->addAction(QStringLiteral("&Delete Current Category"));
    childCall(deleteCategoryAction, &QuilletChild::deleteCategory);
    editMenu->addSeparator();
    editUndoAction = editMenu->addAction(QStringLiteral("&Undo"));
    editUndoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    childCall(editUndoAction, &QuilletChild::editUndo);
    editRedoAction = editMenu->addAction(QStringLiteral("&Redo"));
    editRedoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    childCall(editRedoAction, &QuilletChild::editRedo);
    // Of the Edit items, only "Enter Edit Mode" starts enabled.
    for (QAction *a : {editFontsAction, editTitleAction, editSoundPathAction, addNewCategoryAction, deleteCategoryAction,
                       editUndoAction, editRedoAction})
        a->setEnabled(false);
    editAction = bar->addMenu(editMenu);
    // The Edit menu starts out of the bar altogether.
    editAction->setVisible(false);

    testMenu = new QMenu(QStringLiteral("&Test"), this);
    testMenu->setObjectName(QStringLiteral("testMenu"));
    testSetupAction = testMenu->addAction(QStringLiteral("Se&tup"));
    connect(testSetupAction, &QAction::triggered, this, [this] {
        if (onTestSetup)
            onTestSetup();
        // Pending events are handled before startTestRequested is read, so the test starts only if
        // the flag is set once those events have run.
        QCoreApplication::processEvents();
        if (startTestRequested)
            startTest();
    });
    testStopAction = testMenu->addAction(QStringLiteral("&Stop"));
    testStopAction->setEnabled(false);
    connect(testStopAction, &QAction::triggered, this, &MainWindow::testStopMenuClicked);
    testAction = bar->addMenu(testMenu);

    windowMenu = new QMenu(QStringLiteral("&Window"), this);
    windowMenu->setObjectName(QStringLiteral("windowMenu"));
    // The Window menu's contents are rebuilt each time it is about to open.
    connect(windowMenu, &QMenu::aboutToShow, this, &MainWindow::rebuildWindowMenu);
    windowAction = bar->addMenu(windowMenu);

    helpMenu = new QMenu(QStringLiteral("&Help"), this);
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    usingAction = helpMenu->addAction(QStringLiteral("&Help for Quillet..."));
    usingAction->setShortcut(QKeySequence::HelpContents);
    connect(usingAction, &QAction::triggered, this, &MainWindow::showHelp);
    helpMenu->addSeparator();
    aboutAction = helpMenu->addAction(QStringLiteral("&About Quillet..."));
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    helpAction = bar->addMenu(helpMenu);

    // Popups the main menu window opens; never in the menu bar.
    brenlowConsMenu = new QMenu(this);
    // Both popups get two items, one for the Americanist-to-IPA chart and one for the
    // Americanist-only chart, one popup for consonants and one for vowels.
    brenlowConsMenu->setObjectName(QStringLiteral("brenlowConsMenu"));
    brenlowVowsMenu = new QMenu(this);
    brenlowVowsMenu->setObjectName(QStringLiteral("brenlowVowsMenu"));
    struct PopupItem {
        QMenu *menu;
        const char *caption;
        const char *window;
    };
    const PopupItem items[] = {
        {brenlowConsMenu, "Americanist - &IPA", WindowNames::AmericanistToIpaConsonants},
        {brenlowConsMenu, "&Americanist Only", WindowNames::AmericanistConsonants},
        {brenlowVowsMenu, "Americanist - &IPA", WindowNames::AmericanistToIpaVowels},
        {brenlowVowsMenu, "&Americanist Only", WindowNames::AmericanistVowels},
    };
    for (const PopupItem &it : items) {
        QAction *a = it.menu->addAction(QString::fromLatin1(it.caption));
        const QString window = QString::fromLatin1(it.window);
        a->setObjectName(window);
        // Greyed until the chart exists, rather than live and doing nothing.
        a->setEnabled(WindowRegistry::has(window));
        connect(a, &QAction::triggered, this, [this, window] {
            // The wait cursor is pushed and popped around openChildWindow as a pair, so it lasts
            // only as long as that call.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            openChildWindow(window);
            QApplication::restoreOverrideCursor();
        });
    }
}

// Each of the three recording items is shown only when the toolbar exists, is not hidden and shows
// the matching button. An item is enabled only when it is shown and its button is enabled, and it
// is always checked exactly as its button is. The separator is shown if any item is. For example,
// with the toolbar hidden, all three items and the separator are hidden, but their checks still
// follow the buttons.
void MainWindow::applyRecordingMenu()
{
    if (!recordAction[3])
        return; // still being built
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        // Index 0, 1 and 2 map to the same keys, in the same order, as recordItems in buildMenus.
        QAction *buttonItem = button(QString::fromLatin1(i == 0 ? "Record" : i == 1 ? "PlayRec" : "PlayRecSpeaker"));
        const bool shown = toolbar && !toolbar->isHidden() && buttonItem->isVisible();
        recordAction[i]->setVisible(shown);
        recordAction[i]->setEnabled(shown && buttonItem->isEnabled());
        recordAction[i]->setChecked(buttonItem->isChecked());
        any = any || shown;
    }
    recordAction[3]->setVisible(any);
}

bool MainWindow::inSet(const QString &keys, const QString &key)
{
    // keys is a list in which each key is followed by ';', e.g. "Record;StopRec;". A key counts as
    // a member only when the ';' comes right after it, so inSet("Record;Exit", "Exit") is false.
    return keys.contains(key + QLatin1Char(';'));
}

// Returns null for a key that buildToolbar never added.
QAction *MainWindow::button(const QString &key) const { return m_buttons.value(key); }

QToolButton *MainWindow::buttonWidget(const QString &key) const
{
    QAction *a = button(key);
    // Null before ensureToolbar has made the toolbar, or when there is no widget for the action.
    return a && toolbar ? qobject_cast<QToolButton *>(toolbar->widgetForAction(a)) : nullptr;
}

bool MainWindow::isButtonDown(const QString &key) const
{
    QAction *a = button(key);
    // Buttons that are not two-state are never reported as down.
    return a && a->isCheckable() && a->isChecked();
}

void MainWindow::setButtonDown(const QString &key, bool down)
{
    // Unknown and non-checkable keys are ignored. For the three recording keys, the toggled signal
    // this emits also resyncs their File menu items.
    if (QAction *a = button(key); a && a->isCheckable())
        a->setChecked(down);
}

QString MainWindow::buttonStatusText(const QString &key) const { return m_statusTexts.value(key); }

void MainWindow::hideToolbar()
{
    // Only the bar is hidden; each action keeps its own visibility, so showTBarButtons can bring
    // the same set back.
    if (toolbar)
        toolbar->hide();
}

// Makes the toolbar if needed. Every key, separators included, is shown exactly when it appears in
// keys. PlaySlow and Pitch are then left disabled until enableTBarButtons decides otherwise.
void MainWindow::showTBarButtons(const QString &keys)
{
    ensureToolbar();
    for (const QString &key : buttonKeys())
        m_buttons.value(key)->setVisible(inSet(keys, key));
    if (toolbar->isHidden())
        toolbar->show();
    m_buttons.value(QStringLiteral("PlaySlow"))->setEnabled(false);
    m_buttons.value(QStringLiteral("Pitch"))->setEnabled(false);
}

// Hidden buttons and separators are skipped and keep their enabled state. A button not in keys is
// disabled. Members are enabled, with two exceptions: the two play-recording buttons need the
// recording file to exist in the temp folder, and StopRec needs Record, PlayRec or PlayRecSpeaker
// to be down. For example, "Record;StopRec;" with nothing down enables Record and disables
// StopRec.
void MainWindow::enableTBarButtons(const QString &keys)
{
    for (const ButtonDef &b : kButtons) {
        if (b.separator)
            continue;
        const QString key = QString::fromLatin1(b.key);
        QAction *a = m_buttons.value(key);
        if (!a->isVisible())
            continue;
        const bool member = inSet(keys, key);
        // "PlayRec" is found in both PlayRec and PlayRecSpeaker, so both need the recording file.
        if (key.contains(QLatin1String("PlayRec")) && member)
            a->setEnabled(fileExists(appContext().tempFolder + appContext().recordingFile));
        else if (key == QLatin1String("StopRec") && member)
            a->setEnabled(isButtonDown(QStringLiteral("Record")) || isButtonDown(QStringLiteral("PlayRec")) ||
                          isButtonDown(QStringLiteral("PlayRecSpeaker")));
        else
            a->setEnabled(member);
    }
    // Repaints the bar so the new enabled states show at once.
    if (toolbar)
        toolbar->update();
}

int MainWindow::buttonLeft(const QString &key) const
{
    QToolButton *w = buttonWidget(key);
    // The edge is in toolbar coordinates, or -1 when the button has no widget yet.
    return w ? w->geometry().left() : -1;
}

int MainWindow::buttonRight(const QString &key) const
{
    QToolButton *w = buttonWidget(key);
    // Left edge plus width, i.e. one pixel past the button's last column; -1 when the button has
    // no widget.
    return w ? w->geometry().left() + w->geometry().width() : -1;
}

// Only PlaySlow and Pitch are checked. If the press lands on one of them while it is visible,
// ctrlLaunch records whether Ctrl was held. The span here is half-open. A press anywhere else
// leaves ctrlLaunch as it was. The filter sees the press before the button does, and the click
// fires later, on release, so the flag is already set by then.
void MainWindow::toolbarMouseDown(int x, Qt::KeyboardModifiers mods)
{
    for (const char *key : {"PlaySlow", "Pitch"}) {
        const QString k = QString::fromLatin1(key);
        QAction *a = button(k);
        if (!a || !a->isVisible())
            continue;
        if (x >= buttonLeft(k) && x < buttonRight(k)) {
            ctrlLaunch = mods.testFlag(Qt::ControlModifier);
            return;
        }
    }
}

void MainWindow::toolbarMouseMove(int x)
{
    // The first visible button whose span holds x has its status text shown, with a leading space.
    // Here the right edge counts: a button at left 30 and width 24 matches x from 30 to 54. If no
    // button matches, the status text is cleared.
    for (const ButtonDef &b : kButtons) {
        if (b.separator)
            continue;
        const QString key = QString::fromLatin1(b.key);
        if (!m_buttons.value(key)->isVisible())
            continue;
        if (x >= buttonLeft(key) && x <= buttonRight(key)) {
            setStatusText(QLatin1Char(' ') + m_statusTexts.value(key));
            return;
        }
    }
    setStatusText(QString());
}

bool MainWindow::eventFilter(QObject *obj, QEvent *e)
{
    // Events on the indicator are only watched and always passed on, so the line edit still
    // handles them itself.
    if (obj == editModeIndicatorEdit) {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) {
            // Keep the toolbar action in step with show()/hide() on the line edit.
            if (m_indicatorAction && !m_syncingIndicator) {
                // Setting the action's visibility shows or hides the line edit again, which sends
                // another ShowToParent or HideToParent back here. The flag stops that second event
                // from setting the action again.
                m_syncingIndicator = true;
                m_indicatorAction->setVisible(e->type() == QEvent::ShowToParent);
                m_syncingIndicator = false;
            }
        }
        return false;
    }
    // A mouse move over the MDI area's viewport clears the status text left over from the toolbar.
    if (obj == m_mdi->viewport() && e->type() == QEvent::MouseMove) {
        setStatusText(QString());
        return false;
    }
    QWidget *w = qobject_cast<QWidget *>(obj);
    // Only the bar itself and its direct child widgets (the buttons and the spacer) are handled
    // here.
    if (w && toolbar && (w == toolbar || w->parentWidget() == toolbar)) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove) {
            auto *me = static_cast<QMouseEvent *>(e);
            // Converts the position to toolbar coordinates by adding the child widget's x; a
            // button at x 30 clicked at local x 5 gives 35.
            const int x = w == toolbar ? int(me->position().x()) : w->x() + int(me->position().x());
            if (e->type() == QEvent::MouseButtonPress)
                toolbarMouseDown(x, me->modifiers());
            else
                toolbarMouseMove(x);
        }
    }
    // Every event is also passed to the base class, so watching the toolbar never swallows an
    // event.
    return QMainWindow::eventFilter(obj, e);
}
