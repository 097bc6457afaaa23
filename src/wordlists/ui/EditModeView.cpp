/*
 * Drives a word list window's edit mode. A WordListEditMode core owns the undo stack and the
 * document changes. This class switches the grid and category tree between read-only and editable,
 * turns menu, key and mouse actions into core calls, and rebuilds the window when the core
 * replaces the document. It is a child QObject of the window and works directly on its grid, tree
 * and fields. A single-cell edit reaches the core through dataChanged, one event later. Commands
 * call commitPendingEdits first so an open editor's text is taken in before they act.
 */
#include "wordlists/ui/EditModeView.h"

#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "wordlists/WordListCatalogue.h"
#include "wordlists/WordListFont.h"
#include "wordlists/WordListOwnCopy.h"
#include "wordlists/WordListEditMode.h"
#include "wordlists/ui/WordListRecovery.h"
#include "wordlists/ui/PhoneticEditor.h"
#include "wordlists/ui/WordGrid.h"
#include "wordlists/ui/WordGridDelegate.h"
#include "wordlists/ui/FontsDialog.h"
#include "wordlists/ui/FilePathDialog.h"
#include "wordlists/ui/SoundFileDialog.h"
#include "wordlists/ui/RenameTitleDialog.h"
#include "wordlists/ui/WordListWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Style set names in the order of the font slots; editFonts fills fonts[i] from entry i.
const char *const kFontStyleSets[kFontColumnCount] = {"IPA", "Ortho", "Gloss", "Dialect"};

// The callbacks through which the core asks and reports. The QPointer leaves a null parent, not a
// dangling one, if the window goes away first.
WordListEditUi messageBoxes(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    WordListEditUi ui;
    ui.confirm = [owner](const QString &q) {
        return QMessageBox::question(owner, QStringLiteral("Quillet"), q, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ui.inform = [owner](const QString &m) { QMessageBox::information(owner, QStringLiteral("Quillet"), m); };
    ui.warn = [owner](const QString &m) { QMessageBox::warning(owner, QStringLiteral("Quillet"), m); };
    ui.keepEditedList = [owner](const QString &title) { return askKeepEditedList(owner, title); };
    return ui;
}

} // namespace

// The built-in style sets present at construction are remembered so resetFonts can undo the fonts
// a list applied.
EditModeView::EditModeView(WordListWindow &form) : QObject(&form), w(form)
{
    for (const QString &name : FontsDialog::styleSetNames())
        if (w.grid->model->hasStyleSet(name))
            m_builtInStyles.insert(name, w.grid->model->styleSetValue(name));

    connect(w.categoryTree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int) { treeItemChanged(item); });
    connect(w.categoryTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
        if (on())
            m_nodeText = item->text(0);
    });
    // A cell's edit is stored as it is committed, however the editor closed.
    connect(w.grid->model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                // Only single-cell changes outside loading are stored this way. Rows inserted or
                // removed with m_loading set are stored explicitly by their commands.
                if (on() && topLeft == bottomRight && !w.m_loading)
                    queueStore();
            });
    connect(w.grid->delegate, &WordGridDelegate::twoLinesWanted, this, [this] {
        if (on())
            w.adjustRowHeight(true);
    });
    // Right-clicks produce ContextMenu events, which filter turns into the edit menu.
    w.grid->view->setContextMenuPolicy(Qt::DefaultContextMenu);
}

EditModeView::~EditModeView() = default;

bool EditModeView::on() const { return m_core && m_core->on(); }

// ---------------------------------------------------------------- entering and leaving

void EditModeView::editMode()
{
    // The same command switches edit mode on and off.
    if (on()) {
        leave();
        return;
    }
    if (!w.document())
        return;
    bool ask = true;
    // A list that cannot be written is offered as a copy. editOwnCopy shows the copy in this
    // window, so the core below is built on the copy's document and path.
    if (QString why; !wordListWritable(w.m_filePath, &why)) {
        if (!editOwnCopy(why))
            return;
        ask = false; // the user has just chosen to edit the copy
    }
    // The core takes the window's current document, path and title. Its signals are connected
    // before enter so that nothing it emits is missed.
    m_core = std::make_unique<WordListEditMode>(*w.document(), w.m_filePath, w.m_title, messageBoxes(&w));
    connect(m_core.get(), &WordListEditMode::documentReplaced, this, &EditModeView::showDocumentAgain);
    connect(m_core.get(), &WordListEditMode::titleChanged, this, [this](const QString &t) {
        w.m_title = t;
        w.setWindowTitle(t + QStringLiteral(" Word List"));
        emit w.childSignals()->stateChanged();
    });
    connect(&m_core->undoStack(), &QUndoStack::indexChanged, this, [this] {
        emit undoStateChanged();
        emit w.childSignals()->stateChanged();
    });
    // enter may refuse; the core is then dropped and the window stays in read mode.
    if (!m_core->enter(ask)) {
        m_core.reset();
        return;
    }
    w.persistColumnWidths(true);
    w.m_editMode = true;
    // While edit mode is on, the application-wide filter sees every key press so eventFilter can
    // catch Ctrl+Tab; leave removes it.
    qApp->installEventFilter(this);
    setEditing(true);
    w.persistColumnWidths(false);
    // No stored width for the first edit-mode column means edit mode has not been used before, so
    // the columns are fitted to the grid.
    if (leadingNumber(readIni(QStringLiteral("Settings"), QStringLiteral("EditModeColWidths0"))) <= 0)
        fitEditColumns();
    emit w.childSignals()->stateChanged();
}

bool EditModeView::editOwnCopy(const QString &why)
{
    // The copy's title adds " (my copy)": "Animals" becomes "Animals (my copy)".
    const QString copy = ownCopyPath(w.m_filePath);
    const QString title = w.m_title + QStringLiteral(" (my copy)");
    if (QMessageBox::question(&w, QStringLiteral("Quillet"),
                              QStringLiteral("The word list \"%1\" cannot be changed where it is: %2.\n\n"
                                             "Make a copy of it in your own folder (%3), add it to the word "
                                             "lists as \"%4\" and edit the copy?")
                                  .arg(w.m_title, why, copy, title),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    QString error;
    if (!makeOwnCopy(w.m_filePath, copy, title, &error)) {
        QMessageBox::warning(&w, QStringLiteral("Quillet"), QStringLiteral("No copy could be made: %1").arg(error));
        return false;
    }
    // A failure to record the copy in the catalogue only warns; the copy is still made and edited.
    if (!addWordListToCatalogue(title, copy))
        QMessageBox::warning(&w, QStringLiteral("Quillet"),
                             QStringLiteral("The copy \"%1\" was made, but the settings file could not record "
                                            "it among the word lists: add it in Preferences to find it again.")
                                 .arg(copy));
    w.showList(copy, title);
    return true;
}

bool EditModeView::leave(bool closing)
{
    if (!on())
        return true;
    // Open editors hand over their text before the core decides whether to save.
    commitPendingEdits();
    const int shown = shownIndex();
    // With no category on show (index -1), no rows are passed.
    const auto result = m_core->leave(shown, shown < 0 ? std::nullopt : std::optional<WordTable>(gridRows()), closing);
    // Stayed: the user chose to keep editing, and nothing in the window changes.
    if (result == WordListEditMode::LeaveResult::Stayed)
        return false;
    w.persistColumnWidths(true);
    w.m_editMode = false;
    qApp->removeEventFilter(this);
    setEditing(false);
    w.persistColumnWidths(false);
    m_core.reset();
    // Restored: the document was put back, so the built-in fonts come back and the list is loaded
    // again.
    if (result == WordListEditMode::LeaveResult::Restored) {
        resetFonts();
        w.loadWordList();
    }
    w.updateAfterLeavingEditMode();
    emit undoStateChanged();
    return true;
}

int EditModeView::shownIndex() const
{
    // -1 when no category is on show.
    return w.currentNode() ? w.categoryTree->indexOfTopLevelItem(w.currentNode()) : -1;
}

void EditModeView::setEditing(bool on)
{
    WordGrid *g = w.grid;
    g->model->setEditable(on);
    // The sound file column and its button column appear only in edit mode. Multi-select is off
    // while editing, and any extra selected rows are cleared.
    g->setColumnHidden(gcWavFile, !on);
    g->setColumnHidden(gcEditWavButton, !on);
    g->delegate->setButtonsShown(on);
    g->setMultiSelect(!on);
    if (on && g->selectedRows().size() > 1)
        g->clearSelection();
    g->view->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                 : QAbstractItemView::NoEditTriggers);
    // Changing flags fires itemChanged; m_settingText makes treeItemChanged ignore it instead of
    // treating it as a rename.
    m_settingText = true;
    for (int i = 0; i < w.categoryTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = w.categoryTree->topLevelItem(i);
        it->setFlags(on ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
    }
    m_settingText = false;
    w.categoryTree->setEditTriggers(on ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    g->view->viewport()->update();
}

void EditModeView::fitEditColumns()
{
    // The first time: the five shown columns share the grid's width.
    WordGrid *g = w.grid;
    // Widths are in twips, and the button column gets 609 of them.
    const double button = 609;
    const double available = pixelsToTwipsX(g->width() - 40) - button;
    if (available <= 0)
        return;
    // The shares add up to 1. With 10000 twips available, the four columns get 3000, 2500, 2000
    // and 2500.
    const std::pair<int, double> shares[] = {{gcPhonetic, 0.3}, {gcGloss, 0.25}, {gcDialect, 0.2}, {gcWavFile, 0.25}};
    for (const auto &[col, share] : shares)
        g->setColumnWidth(col, roundHalfEven(available * share));
    g->setColumnWidth(gcEditWavButton, button);
}

void EditModeView::commitPendingEdits()
{
    // Called from a command, not from inside an editor: a store still
    // waiting is made now.
    struct Flush {
        EditModeView *v;
        // Runs after the loop below. A store queued by the commits just made, or one already
        // waiting, is made at once. The flag is cleared so the queued timer later does nothing.
        ~Flush()
        {
            if (std::exchange(v->m_storeQueued, false) && v->on())
                v->storeAfterEdit();
        }
    } flush{this};
    // An open cell or name editor hands its text over first (and a cell's is stored).
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(w.categoryTree),
                                 static_cast<QAbstractItemView *>(w.grid->view)}) {
        if (QWidget *ed = v->indexWidget(v->currentIndex())) {
            // commitData and closeEditor are protected slots of QAbstractItemView, so they are
            // called by name. commitData writes into the model, which may queue a store through
            // dataChanged.
            QMetaObject::invokeMethod(v, "commitData", Q_ARG(QWidget *, ed));
            QMetaObject::invokeMethod(v, "closeEditor", Q_ARG(QWidget *, ed),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
    }
}

WordTable EditModeView::gridRows() const
{
    const WordGridModel *m = w.grid->model;
    WordTable rows;
    rows.reserve(m->rowCount());
    for (int r = 0; r < m->rowCount(); ++r) {
        const WordGridModel::GridRow &g = m->row(r);
        // Each grid row becomes a WordTable row in a fixed column order, with an empty first
        // field.
        rows.append({QString(), g[gcPhonetic], g[gcOrtho], g[gcGloss], g[gcDialect], g[gcWavFile], g[gcGraphicFile]});
    }
    return rows;
}

bool EditModeView::storeShownCategory()
{
    if (!on() || !w.currentNode())
        return true;
    // Clearing the flag takes over any queued store, so the timer does not store a second time.
    m_storeQueued = false;
    commitPendingEdits();
    return m_core->storeCategoryWordsAt(shownIndex(), gridRows());
}

void EditModeView::storeAfterEdit()
{
    // Nothing is stored while the grid is being filled or rows are being inserted or removed.
    if (w.currentNode() && !w.m_loading)
        m_core->storeCategoryWordsAt(shownIndex(), gridRows());
}

void EditModeView::queueStore()
{
    // A cell's edit is committed from inside the view's editor handling; a
    // message about a failed save must not open from there (its own event
    // loop would run while the view is half way through closing the editor).
    if (std::exchange(m_storeQueued, true))
        return;
    // The flag makes any number of commits before the timer fires lead to one store.
    // commitPendingEdits and storeShownCategory clear it when they store themselves.
    QTimer::singleShot(0, this, [this] {
        if (std::exchange(m_storeQueued, false) && on())
            storeAfterEdit();
    });
}

// ---------------------------------------------------------------- showing the document again

void EditModeView::showDocumentAgain()
{
    WordListDocument *doc = w.document();
    if (!doc)
        return;
    // The caption, index and current row are remembered so the same category and row can be shown
    // after the rebuild.
    const QString shown = w.grid->caption();
    const int shownIndex = w.currentNode() ? w.categoryTree->indexOfTopLevelItem(w.currentNode()) : 0;
    const int row = w.grid->currentRow();
    const QStringList names = doc->categoryNames();
    {
        // Signals are blocked so that rebuilding the tree neither renames nor shows categories.
        const QSignalBlocker block(w.categoryTree);
        m_settingText = true;
        w.categoryTree->clear();
        for (const QString &n : names) {
            auto *it = new QTreeWidgetItem(QStringList{n});
            if (on())
                it->setFlags(it->flags() | Qt::ItemIsEditable);
            w.categoryTree->addTopLevelItem(it);
        }
        m_settingText = false;
    }
    w.m_currentNode = nullptr;
    // If the old index still has the old name, it is used; otherwise the name's new index is used;
    // otherwise the nearest index. Showing index 3 "Birds": if "Birds" moved to 1, pick is 1; if
    // it is gone and 3 names remain, pick is 2; with no names, pick is -1.
    int pick = shownIndex < names.size() && names.value(shownIndex) == shown ? shownIndex : int(names.indexOf(shown));
    if (pick < 0)
        pick = std::min(shownIndex, int(names.size()) - 1);
    QTreeWidgetItem *node = pick >= 0 ? w.categoryTree->topLevelItem(pick) : nullptr;
    if (node) {
        const QSignalBlocker block(w.categoryTree);
        w.categoryTree->setCurrentItem(node);
        w.fillGridAt(pick);
        w.grid->setCaption(node->text(0));
        w.m_currentNode = node;
        // The old row is clamped to the new row count, which gives -1 when the category is empty.
        w.grid->setCurrentRow(std::min(row, w.grid->model->rowCount() - 1));
    } else {
        w.fillGrid(QString());
        w.grid->setCaption(QString());
    }
    w.takeSoundPath();
    // The built-in fonts come back before the document's are applied, so no font of a replaced
    // document lingers.
    resetFonts();
    w.applyWordListFonts();
    w.adjustRowHeight();
}

void EditModeView::resetFonts()
{
    // Only the font of each style set is restored; the rest of the set is kept.
    for (auto it = m_builtInStyles.cbegin(); it != m_builtInStyles.cend(); ++it)
        w.grid->model->styleSet(it.key()).font = it.value().font;
}

// ---------------------------------------------------------------- categories

void EditModeView::treeItemChanged(QTreeWidgetItem *item)
{
    // Changes made by this class while m_settingText is set are not renames.
    if (!on() || m_settingText || !item)
        return;
    const int index = w.categoryTree->indexOfTopLevelItem(item);
    const QString typed = item->text(0);
    const auto result = m_core->renameCategory(index, typed);
    if (result == WordListEditMode::RenameResult::Renamed) {
        const QString stored = w.document()->categoryNames().value(index); // without control characters
        if (stored != typed) {
            m_settingText = true;
            item->setText(0, stored);
            m_settingText = false;
        }
        if (item == w.currentNode())
            w.grid->setCaption(stored);
        return;
    }
    // Refused or failed: the node keeps its old name.
    const QStringList names = w.document()->categoryNames();
    // The document's names are unchanged, so the old name is put back; value gives an empty text
    // for an index out of range.
    m_settingText = true;
    item->setText(0, names.value(index));
    m_settingText = false;
    w.categoryTree->setFocus();
}

void EditModeView::addNewCategory(int index)
{
    if (!on())
        return;
    commitPendingEdits();
    w.categoryTree->setFocus();
    QTreeWidgetItem *sel = w.categoryTree->currentItem();
    const int selIndex = sel ? w.categoryTree->indexOfTopLevelItem(sel) : -1;
    // With a category selected at index 2, index 0 inserts at 2 (before it) and any other value at
    // 3 (after it). With no selection the category goes at the end.
    const int at = selIndex < 0 ? w.categoryTree->topLevelItemCount() : (index == 0 ? selIndex : selIndex + 1);
    // The core may refuse; then nothing is added to the tree.
    const std::optional<QString> name = m_core->addNewCategoryAt(at);
    if (!name)
        return;
    auto *node = new QTreeWidgetItem(QStringList{*name});
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    m_settingText = true;
    w.categoryTree->insertTopLevelItem(at, node);
    m_settingText = false;
    w.categoryTree->setCurrentItem(node); // shows it, storing the category that was on show
    // The name editor opens only when the new node actually became the one on show.
    if (w.currentNode() == node)
        w.categoryTree->editItem(node);
}

void EditModeView::deleteCategory()
{
    QTreeWidgetItem *sel = w.categoryTree->currentItem();
    if (!on() || !sel)
        return;
    commitPendingEdits();
    // The words on show go in first, so an undo brings the category back as shown.
    if (sel == w.currentNode() && !storeShownCategory())
        return;
    // The core deletes by tree index, so the tree node is removed only after the core agreed.
    if (!m_core->deleteCategoryAt(w.categoryTree->indexOfTopLevelItem(sel)))
        return;
    w.categoryTree->setFocus();
    if (sel == w.currentNode())
        w.m_currentNode = nullptr;
    // Evaluated after the line above, so this is false whenever the deleted category was the one
    // on show.
    const bool shownStays = sel != w.currentNode();
    const int row = w.grid->currentRow();
    delete sel; // the tree selects a neighbour, which is shown
    // Three cases follow: another category stays on show, the tree is now empty, or nothing is on
    // show yet and the tree's new current item is shown.
    if (shownStays && w.currentNode()) {
        // The rows on show are read from the document again: the handles
        // the grid holds date from before the removal.
        w.fillGridAt(shownIndex());
        w.grid->setCurrentRow(row);
    } else if (w.categoryTree->topLevelItemCount() == 0) {
        // Rows of a category that is gone would take typing nowhere.
        w.fillGrid(QString());
        w.grid->setCaption(QString());
    } else if (!w.currentNode()) {
        w.showCategory(w.categoryTree->currentItem());
    }
}

// ---------------------------------------------------------------- list properties

void EditModeView::editFonts()
{
    if (!on())
        return;
    commitPendingEdits();
    FontsDialog dlg(&w);
    dlg.setWordlistForm(&w);
    dlg.exec();
    // A cancelled dialog leaves the list's fonts as they were.
    if (dlg.canceled())
        return;
    WordListFonts fonts;
    // The dialog writes into the model's style sets, so the chosen fonts are read back from there
    // slot by slot.
    for (int i = 0; i < kFontColumnCount; ++i) {
        const QFont f = w.grid->model->styleSetValue(QString::fromLatin1(kFontStyleSets[i])).font;
        // A point size that is not positive is replaced by the rounded fractional size.
        fonts[i] = {f.family(), f.pointSize() > 0 ? f.pointSize() : qRound(f.pointSizeF()), f.bold(), f.italic()};
    }
    m_core->storeFonts(fonts);
    w.adjustRowHeight();
}

void EditModeView::editTitle()
{
    if (!on())
        return;
    RenameTitleDialog dlg(&w);
    dlg.setTitle(w.m_title);
    dlg.exec();
    if (!dlg.canceled())
        m_core->storeTitle(dlg.title()); // caption and catalogue follow through titleChanged
}

void EditModeView::editSoundPath()
{
    if (!on())
        return;
    FilePathDialog dlg(&w);
    dlg.dir = w.document()->soundPath();
    dlg.baseFolder = QFileInfo(w.m_filePath).absolutePath();
    dlg.exec();
    // An empty folder after the dialog means no choice was made.
    if (dlg.dir.isEmpty())
        return;
    if (m_core->storeSoundPath(dlg.dir))
        w.takeSoundPath(); // the words' colours follow at once
}

// ---------------------------------------------------------------- words

void EditModeView::addWord()
{
    if (!on() || !w.currentNode())
        return;
    commitPendingEdits();
    WordGridModel *m = w.grid->model;
    // A new word goes after the current row, or at the end when no row is current.
    const int at = w.grid->currentRow() < 0 ? m->rowCount() : w.grid->currentRow() + 1;
    // The insert is done with m_loading set so dataChanged does not queue a store; the row is
    // stored explicitly just below.
    w.m_loading = true;
    m->insertRow(at);
    w.m_loading = false;
    w.grid->setCurrentRow(at);
    storeAfterEdit();
    const QModelIndex idx = m->index(at, gcPhonetic);
    w.grid->view->setFocus();
    w.grid->view->setCurrentIndex(idx);
    // The new row opens straight into the phonetic cell for typing.
    w.grid->view->edit(idx);
}

void EditModeView::deleteWord()
{
    const int row = w.grid->currentRow();
    if (!on() || !w.currentNode() || row < 0)
        return;
    commitPendingEdits();
    WordGridModel *m = w.grid->model;
    w.m_loading = true;
    m->removeRow(row);
    w.m_loading = false;
    // The current row stays at the same index, moves to the previous row when the last row was
    // deleted, and becomes -1 when the category is empty.
    w.grid->setCurrentRow(std::min(row, m->rowCount() - 1));
    storeAfterEdit();
}

void EditModeView::chooseSoundFile(int row)
{
    if (!on() || row < 0 || row >= w.grid->model->rowCount())
        return;
    commitPendingEdits();
    WordGridModel *m = w.grid->model;
    SoundFileDialog dlg(&w);
    const QString current = m->cell(row, gcWavFile);
    if (!current.isEmpty())
        dlg.setFileName(current);
    dlg.setFolder(w.m_soundPath);
    // The dialog gets the orthographic form, or the gloss when that is empty, together with the
    // transcription.
    dlg.setWord(m->cell(row, gcOrtho).isEmpty() ? m->cell(row, gcGloss) : m->cell(row, gcOrtho),
                m->cell(row, gcPhonetic));
    // The dialog runs its own event loop, so the window or edit mode may be gone when it returns;
    // both are checked before the model is touched.
    QPointer<WordListWindow> alive(&w);
    dlg.exec();
    if (!alive || dlg.canceled() || !on())
        return;
    m->setData(m->index(row, gcWavFile), dlg.fileName()); // stored as any edit
}

// ---------------------------------------------------------------- keys and mouse

bool EditModeView::handleKey(QKeyEvent *e, bool grid)
{
    if (!on())
        return false;
    // Outside the grid, only Escape is claimed.
    if (!grid)
        return e->key() == Qt::Key_Escape; // Escape does nothing in edit mode
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    const QModelIndex cur = w.grid->view->currentIndex();
    switch (e->key()) {
    case Qt::Key_Return:
    // Enter in a one-line phonetic cell opens its editor on a second line. Enter on any other
    // cell, or on a cell that already holds two lines, is swallowed.
    case Qt::Key_Enter: {
        if (!cur.isValid() || cur.column() != gcPhonetic)
            return true;
        if (w.grid->model->cell(cur.row(), gcPhonetic).contains(QStringLiteral("\r\n")))
            return true;
        w.adjustRowHeight(true);
        w.grid->view->edit(cur);
        if (auto *ed = qobject_cast<PhoneticEditor *>(w.grid->view->indexWidget(cur)))
            ed->startSecondLine();
        return true;
    }
    case Qt::Key_Insert:
        addWord();
        return true;
    case Qt::Key_Delete:
        // Plain Delete is left to the view; only Ctrl+Delete removes the word.
        if (!ctrl)
            return false;
        deleteWord();
        return true;
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool EditModeView::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || !on())
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    auto *target = qobject_cast<QWidget *>(obj);
    // Only Ctrl+Tab and Ctrl+Shift+Tab aimed at this window or its children are handled; every
    // other key and window is left alone.
    if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) || !k->modifiers().testFlag(Qt::ControlModifier) ||
        !target || (target != &w && !w.isAncestorOf(target)))
        return false;
    // In the grid or its cell editor: two-line rows, nothing inserted. Elsewhere
    // in the window it is simply used up: edit mode stays on this window.
    if (target == w.grid->view || w.grid->isAncestorOf(target))
        w.adjustRowHeight(true);
    return true;
}

bool EditModeView::filter(QObject *obj, QEvent *e)
{
    if (!on() || obj != w.grid->view->viewport())
        return false;
    if (e->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(e);
        const QModelIndex idx = w.grid->view->indexAt(me->position().toPoint());
        // A left click on the sound button column is consumed here, and the file chooser opens
        // later, once the click is over.
        if (me->button() == Qt::LeftButton && idx.isValid() && idx.column() == gcEditWavButton) {
            const int row = idx.row();
            // Opened once the click is fully handled.
            QMetaObject::invokeMethod(this, [this, row] { chooseSoundFile(row); }, Qt::QueuedConnection);
            return true;
        }
    } else if (e->type() == QEvent::ContextMenu) {
        auto *ce = static_cast<QContextMenuEvent *>(e);
        const QModelIndex idx = w.grid->view->indexAt(ce->pos());
        // A right-click on a cell makes its row current first, so the menu acts on that row.
        if (idx.isValid())
            w.grid->setCurrentRow(idx.row());
        QMenu menu(&w);
        menu.addAction(QStringLiteral("&Add Word\tIns"), this, &EditModeView::addWord)
            ->setEnabled(w.currentNode() != nullptr);
        menu.addAction(QStringLiteral("&Delete Word\tCtrl+Del"), this, &EditModeView::deleteWord)
            ->setEnabled(idx.isValid());
        // The index is captured by value, so the chooser opens for the row that was right-clicked.
        menu.addAction(QStringLiteral("Choose &Sound File..."), this, [this, idx] { chooseSoundFile(idx.row()); })
            ->setEnabled(idx.isValid());
        menu.exec(ce->globalPos());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- undo

void EditModeView::undo()
{
    // The core undoes only when edit mode is on.
    if (!on())
        return;
    commitPendingEdits(); // what was being typed is the last thing to undo
    m_core->undo();
}

void EditModeView::redo()
{
    // Unlike undo, redo does not commit an open editor first.
    if (on())
        m_core->redo();
}

// Both texts are empty while edit mode is off.
QString EditModeView::undoText() const { return on() ? m_core->undoStack().undoText() : QString(); }

QString EditModeView::redoText() const { return on() ? m_core->undoStack().redoText() : QString(); }
