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

QIcon ButtonIcon(const QString &key)
{
    // Scalable pictures: one file per state, rendered at whatever size is drawn.
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/%1.svg").arg(key), QSize(), QIcon::Normal);
    icon.addFile(QStringLiteral(":/icons/%1-disabled.svg").arg(key), QSize(), QIcon::Disabled);
    return icon;
}

} // namespace

const QStringList &MainWindow::ButtonKeys()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const ButtonDef &b : kButtons)
            k << QString::fromLatin1(b.key);
        return k;
    }();
    return keys;
}

void MainWindow::BuildToolbar()
{
    TBar = new QToolBar(QStringLiteral("TBar"), this);
    TBar->setObjectName(QStringLiteral("TBar"));
    TBar->setMovable(false);
    TBar->setFloatable(false);
    TBar->setIconSize(QSize(24, 24));
    TBar->setContextMenuPolicy(Qt::PreventContextMenu);
    TBar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, TBar);

    for (const ButtonDef &b : kButtons) {
        const QString key = QString::fromLatin1(b.key);
        QAction *a = nullptr;
        if (b.separator) {
            a = TBar->addSeparator();
        } else {
            a = TBar->addAction(QString::fromLatin1(b.tooltip));
            a->setToolTip(QString::fromLatin1(b.tooltip));
            a->setCheckable(b.twoState);
            connect(a, &QAction::triggered, this, [this, key] { ToolbarClick(key); });
            if (QWidget *w = TBar->widgetForAction(a)) {
                w->setObjectName(key);
                w->setMouseTracking(true);
                w->installEventFilter(this);
            }
        }
        a->setObjectName(key);
        m_buttons.insert(key, a);
        m_statusTexts.insert(key, QString::fromLatin1(b.status));
    }
    TBar->setMouseTracking(true);
    TBar->installEventFilter(this);

    QWidget *spacer = new QWidget(TBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spacer->setMouseTracking(true);
    spacer->installEventFilter(this);
    TBar->addWidget(spacer);
    txtEditModeIndicator = new QLineEdit(QStringLiteral("EDIT MODE"), TBar);
    txtEditModeIndicator->setObjectName(QStringLiteral("txtEditModeIndicator"));
    txtEditModeIndicator->setReadOnly(true);
    txtEditModeIndicator->setFrame(false);
    txtEditModeIndicator->setAlignment(Qt::AlignCenter);
    txtEditModeIndicator->setFocusPolicy(Qt::NoFocus);
    QFont f = txtEditModeIndicator->font();
    f.setBold(true);
    txtEditModeIndicator->setFont(f);
    txtEditModeIndicator->setFixedWidth(txtEditModeIndicator->fontMetrics().horizontalAdvance(QStringLiteral("EDIT MODE")) + 24);
    txtEditModeIndicator->setStyleSheet(
        QStringLiteral("QLineEdit { color: #8b0000; background: palette(button); border: none; }"));
    QAction *ind = TBar->addWidget(txtEditModeIndicator);
    ind->setObjectName(QStringLiteral("txtEditModeIndicatorAction"));
    ind->setVisible(false);
    // The indicator's visibility follows the line edit's own show/hide calls.
    txtEditModeIndicator->installEventFilter(this);
    m_indicatorAction = ind;
}

void MainWindow::BuildMenus()
{
    QMenuBar *bar = menuBar();

    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuPlayback[0] = mnuFile->addAction(QStringLiteral("&Playback"));
    mnuPlayback[0]->setShortcut(QKeySequence(Qt::Key_F4));
    connect(mnuPlayback[0], &QAction::triggered, this, [this] {
        if (QuilletChild *c = ActiveChild())
            c->Play(0);
    });
    mnuPlayback[1] = mnuFile->addAction(QStringLiteral("&Slowed Playback"));
    mnuPlayback[1]->setShortcut(QKeySequence(Qt::Key_F5));
    connect(mnuPlayback[1], &QAction::triggered, this, [this] {
        if (QuilletChild *c = ActiveChild())
            c->PlaySlow();
    });
    mnuPlayback[2] = mnuFile->addSeparator();
    for (QAction *a : mnuPlayback)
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
    for (int i = 0; i < 3; ++i) {
        const QString key = QString::fromLatin1(recordItems[i].key);
        QAction *item = mnuFile->addAction(QString::fromLatin1(recordItems[i].caption));
        item->setObjectName(QStringLiteral("mnu") + key);
        item->setShortcut(QKeySequence(recordItems[i].shortcut));
        item->setCheckable(true);
        // Also on the frame itself: the keys still stop a playback while it
        // locks the File menu.
        addAction(item);
        QAction *button = Button(key);
        connect(item, &QAction::triggered, this, [this, button] {
            if (button->isEnabled() && !TBar->isHidden() && button->isVisible())
                button->trigger();
            ApplyRecordingMenu();
        });
        connect(button, &QAction::changed, this, &MainWindow::ApplyRecordingMenu);
        connect(button, &QAction::toggled, this, &MainWindow::ApplyRecordingMenu);
        mnuRecord[i] = item;
    }
    mnuRecord[3] = mnuFile->addSeparator();
    ApplyRecordingMenu();

    mnuExportBitmapMenu = new QMenu(QStringLiteral("&Export as Bitmap to Clipboard"), mnuFile);
    mnuBkgrdColor[0] = mnuExportBitmapMenu->addAction(QStringLiteral("&White Background"));
    mnuBkgrdColor[1] = mnuExportBitmapMenu->addAction(QStringLiteral("&Colored Background"));
    for (int i = 0; i < 2; ++i)
        connect(mnuBkgrdColor[i], &QAction::triggered, this, [this, i] {
            if (QuilletChild *c = ActiveChild())
                c->QuilletPrint(false, i == 1);
        });
    mnuExportBitmap = mnuFile->addMenu(mnuExportBitmapMenu);
    mnuExportBitmap->setVisible(false);
    mnuExportChart = mnuFile->addAction(QStringLiteral("Export &Chart..."));
    mnuExportChart->setObjectName(QStringLiteral("mnuExportChart"));
    connect(mnuExportChart, &QAction::triggered, this, [this] {
        if (QuilletChild *c = ActiveChild())
            c->ExportChart();
    });
    mnuExportChart->setVisible(false);
    mnuPrint[0] = mnuFile->addAction(QStringLiteral("&Print"));
    connect(mnuPrint[0], &QAction::triggered, this, [this] {
        if (QuilletChild *c = ActiveChild())
            c->QuilletPrint(true, false);
    });
    mnuPrint[1] = mnuFile->addSeparator();
    mnuPrint[0]->setVisible(false);
    mnuPrint[1]->setVisible(false);

    mnuPreferences = mnuFile->addAction(QStringLiteral("Pre&ferences"));
    connect(mnuPreferences, &QAction::triggered, this, [this] {
        if (OnPreferences)
            OnPreferences();
    });
    mnuExitSeparator = mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    mnuFileAction = bar->addMenu(mnuFile);

    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    auto childCall = [this](QAction *a, void (QuilletChild::*op)()) {
        connect(a, &QAction::triggered, this, [this, op] {
            if (QuilletChild *c = ActiveChild())
                (c->*op)();
        });
    };
    mnuEditMode = mnuEdit->addAction(QStringLiteral("&Enter Edit Mode"));
    childCall(mnuEditMode, &QuilletChild::EditMode);
    mnuEditFonts = mnuEdit->addAction(QStringLiteral("&Fonts..."));
    childCall(mnuEditFonts, &QuilletChild::EditFonts);
    mnuEditTitle = mnuEdit->addAction(QStringLiteral("Word List &Title..."));
    childCall(mnuEditTitle, &QuilletChild::EditTitle);
    mnuEditSoundPath = mnuEdit->addAction(QStringLiteral("Word List's &Sound File Path..."));
    childCall(mnuEditSoundPath, &QuilletChild::EditSoundPath);
    mnuAddNewCategoryMenu = new QMenu(QStringLiteral("&Add New Category"), mnuEdit);
    mnuInsert[0] = mnuAddNewCategoryMenu->addAction(QStringLiteral("Insert &Before Current"));
    mnuInsert[1] = mnuAddNewCategoryMenu->addAction(QStringLiteral("Insert &After Current"));
    for (int i = 0; i < 2; ++i)
        connect(mnuInsert[i], &QAction::triggered, this, [this, i] {
            if (QuilletChild *c = ActiveChild())
                c->AddNewCategory(i);
        });
    mnuAddNewCategory = mnuEdit->addMenu(mnuAddNewCategoryMenu);
    mnuDeleteCategory = mnuEdit->addAction(QStringLiteral("&Delete Current Category"));
    childCall(mnuDeleteCategory, &QuilletChild::DeleteCategory);
    mnuEdit->addSeparator();
    mnuEditUndo = mnuEdit->addAction(QStringLiteral("&Undo"));
    mnuEditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    childCall(mnuEditUndo, &QuilletChild::EditUndo);
    mnuEditRedo = mnuEdit->addAction(QStringLiteral("&Redo"));
    mnuEditRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    childCall(mnuEditRedo, &QuilletChild::EditRedo);
    for (QAction *a : {mnuEditFonts, mnuEditTitle, mnuEditSoundPath, mnuAddNewCategory, mnuDeleteCategory,
                       mnuEditUndo, mnuEditRedo})
        a->setEnabled(false);
    mnuEditAction = bar->addMenu(mnuEdit);
    mnuEditAction->setVisible(false);

    mnuTest = new QMenu(QStringLiteral("&Test"), this);
    mnuTest->setObjectName(QStringLiteral("mnuTest"));
    mnuTestSetup = mnuTest->addAction(QStringLiteral("Se&tup"));
    connect(mnuTestSetup, &QAction::triggered, this, [this] {
        if (OnTestSetup)
            OnTestSetup();
        QCoreApplication::processEvents();
        if (bStartTest)
            StartTest();
    });
    mnuTestStopAction = mnuTest->addAction(QStringLiteral("&Stop"));
    mnuTestStopAction->setEnabled(false);
    connect(mnuTestStopAction, &QAction::triggered, this, &MainWindow::mnuTestStop_Click);
    mnuTestAction = bar->addMenu(mnuTest);

    mnuWindow = new QMenu(QStringLiteral("&Window"), this);
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    connect(mnuWindow, &QMenu::aboutToShow, this, &MainWindow::RebuildWindowMenu);
    mnuWindowAction = bar->addMenu(mnuWindow);

    mnuHelp = new QMenu(QStringLiteral("&Help"), this);
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuUsing = mnuHelp->addAction(QStringLiteral("&Help for Quillet..."));
    mnuUsing->setShortcut(QKeySequence::HelpContents);
    connect(mnuUsing, &QAction::triggered, this, &MainWindow::ShowHelp);
    mnuHelp->addSeparator();
    mnuAbout = mnuHelp->addAction(QStringLiteral("&About Quillet..."));
    connect(mnuAbout, &QAction::triggered, this, &MainWindow::ShowAbout);
    mnuHelpAction = bar->addMenu(mnuHelp);

    // Popups the main menu window opens; never in the menu bar.
    mnuBrenlowCons = new QMenu(this);
    mnuBrenlowCons->setObjectName(QStringLiteral("mnuBrenlowCons"));
    mnuBrenlowVows = new QMenu(this);
    mnuBrenlowVows->setObjectName(QStringLiteral("mnuBrenlowVows"));
    struct PopupItem {
        QMenu *menu;
        const char *caption;
        const char *window;
    };
    const PopupItem items[] = {
        {mnuBrenlowCons, "Americanist - &IPA", WindowNames::AmericanistToIpaConsonants},
        {mnuBrenlowCons, "&Americanist Only", WindowNames::AmericanistConsonants},
        {mnuBrenlowVows, "Americanist - &IPA", WindowNames::AmericanistToIpaVowels},
        {mnuBrenlowVows, "&Americanist Only", WindowNames::AmericanistVowels},
    };
    for (const PopupItem &it : items) {
        QAction *a = it.menu->addAction(QString::fromLatin1(it.caption));
        const QString window = QString::fromLatin1(it.window);
        a->setObjectName(window);
        // Greyed until the chart exists, rather than live and doing nothing.
        a->setEnabled(WindowRegistry::Has(window));
        connect(a, &QAction::triggered, this, [this, window] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            OpenChildWindow(window);
            QApplication::restoreOverrideCursor();
        });
    }
}

void MainWindow::ApplyRecordingMenu()
{
    if (!mnuRecord[3])
        return; // still being built
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        QAction *button = Button(QString::fromLatin1(i == 0 ? "Record" : i == 1 ? "PlayRec" : "PlayRecSpeaker"));
        const bool shown = !TBar->isHidden() && button->isVisible();
        mnuRecord[i]->setVisible(shown);
        mnuRecord[i]->setEnabled(shown && button->isEnabled());
        mnuRecord[i]->setChecked(button->isChecked());
        any = any || shown;
    }
    mnuRecord[3]->setVisible(any);
}

bool MainWindow::InSet(const QString &sKeys, const QString &sKey)
{
    return sKeys.contains(sKey + QLatin1Char(';'));
}

QAction *MainWindow::Button(const QString &sKey) const { return m_buttons.value(sKey); }

QToolButton *MainWindow::ButtonWidget(const QString &sKey) const
{
    QAction *a = Button(sKey);
    return a ? qobject_cast<QToolButton *>(TBar->widgetForAction(a)) : nullptr;
}

bool MainWindow::IsButtonDown(const QString &sKey) const
{
    QAction *a = Button(sKey);
    return a && a->isCheckable() && a->isChecked();
}

void MainWindow::SetButtonDown(const QString &sKey, bool bDown)
{
    if (QAction *a = Button(sKey); a && a->isCheckable())
        a->setChecked(bDown);
}

QString MainWindow::ButtonStatusText(const QString &sKey) const { return m_statusTexts.value(sKey); }

void MainWindow::ShowTBarButtons(const QString &sKeys)
{
    // The toolbar is hidden until a window first asks for it: its pictures
    // are loaded then, which keeps them off the start-up path.
    if (!m_iconsLoaded) {
        m_iconsLoaded = true;
        for (const ButtonDef &b : kButtons)
            if (!b.separator)
                m_buttons.value(QString::fromLatin1(b.key))->setIcon(ButtonIcon(QString::fromLatin1(b.key)));
    }
    for (const QString &key : ButtonKeys())
        m_buttons.value(key)->setVisible(InSet(sKeys, key));
    if (TBar->isHidden())
        TBar->show();
    m_buttons.value(QStringLiteral("PlaySlow"))->setEnabled(false);
    m_buttons.value(QStringLiteral("Pitch"))->setEnabled(false);
}

void MainWindow::EnableTBarButtons(const QString &sKeys)
{
    for (const ButtonDef &b : kButtons) {
        if (b.separator)
            continue;
        const QString key = QString::fromLatin1(b.key);
        QAction *a = m_buttons.value(key);
        if (!a->isVisible())
            continue;
        const bool member = InSet(sKeys, key);
        if (key.contains(QLatin1String("PlayRec")) && member)
            a->setEnabled(FileExists(gsTempPath + gsRecordingFile));
        else if (key == QLatin1String("StopRec") && member)
            a->setEnabled(IsButtonDown(QStringLiteral("Record")) || IsButtonDown(QStringLiteral("PlayRec")) ||
                          IsButtonDown(QStringLiteral("PlayRecSpeaker")));
        else
            a->setEnabled(member);
    }
    TBar->update();
}

int MainWindow::ButtonLeft(const QString &sKey) const
{
    QToolButton *w = ButtonWidget(sKey);
    return w ? w->geometry().left() : -1;
}

int MainWindow::ButtonRight(const QString &sKey) const
{
    QToolButton *w = ButtonWidget(sKey);
    return w ? w->geometry().left() + w->geometry().width() : -1;
}

void MainWindow::ToolbarMouseDown(int x, Qt::KeyboardModifiers mods)
{
    for (const char *key : {"PlaySlow", "Pitch"}) {
        const QString k = QString::fromLatin1(key);
        QAction *a = Button(k);
        if (!a || !a->isVisible())
            continue;
        if (x >= ButtonLeft(k) && x < ButtonRight(k)) {
            bCtrlLaunch = mods.testFlag(Qt::ControlModifier);
            return;
        }
    }
}

void MainWindow::ToolbarMouseMove(int x)
{
    for (const ButtonDef &b : kButtons) {
        if (b.separator)
            continue;
        const QString key = QString::fromLatin1(b.key);
        if (!m_buttons.value(key)->isVisible())
            continue;
        if (x >= ButtonLeft(key) && x <= ButtonRight(key)) {
            SetStatusText(QLatin1Char(' ') + m_statusTexts.value(key));
            return;
        }
    }
    SetStatusText(QString());
}

bool MainWindow::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == txtEditModeIndicator) {
        if (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) {
            // Keep the toolbar action in step with show()/hide() on the line edit.
            if (m_indicatorAction && !m_syncingIndicator) {
                m_syncingIndicator = true;
                m_indicatorAction->setVisible(e->type() == QEvent::ShowToParent);
                m_syncingIndicator = false;
            }
        }
        return false;
    }
    if (obj == m_mdi->viewport() && e->type() == QEvent::MouseMove) {
        SetStatusText(QString());
        return false;
    }
    QWidget *w = qobject_cast<QWidget *>(obj);
    if (w && (w == TBar || w->parentWidget() == TBar)) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove) {
            auto *me = static_cast<QMouseEvent *>(e);
            const int x = w == TBar ? int(me->position().x()) : w->x() + int(me->position().x());
            if (e->type() == QEvent::MouseButtonPress)
                ToolbarMouseDown(x, me->modifiers());
            else
                ToolbarMouseMove(x);
        }
    }
    return QMainWindow::eventFilter(obj, e);
}
