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

const char *const kFontStyleSets[kFontColumnCount] = {"IPA", "Ortho", "Gloss", "Dialect"};

WordListEditUi MessageBoxes(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    WordListEditUi ui;
    ui.confirm = [owner](const QString &q) {
        return QMessageBox::question(owner, QStringLiteral("Quillet"), q, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    ui.inform = [owner](const QString &m) { QMessageBox::information(owner, QStringLiteral("Quillet"), m); };
    ui.warn = [owner](const QString &m) { QMessageBox::warning(owner, QStringLiteral("Quillet"), m); };
    ui.keepEditedList = [owner](const QString &sTitle) { return AskKeepEditedList(owner, sTitle); };
    return ui;
}

} // namespace

EditModeView::EditModeView(WordListWindow &form) : QObject(&form), w(form)
{
    for (const QString &name : FontsDialog::StyleSetNames())
        if (w.ssGrid->Model->HasStyleSet(name))
            m_builtInStyles.insert(name, w.ssGrid->Model->StyleSetValue(name));

    connect(w.tvSections, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int) { TreeItemChanged(item); });
    connect(w.tvSections, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
        if (On())
            m_nodeText = item->text(0);
    });
    // A cell's edit is stored as it is committed, however the editor closed.
    connect(w.ssGrid->Model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (On() && topLeft == bottomRight && !w.mbLoading)
                    QueueStore();
            });
    connect(w.ssGrid->Delegate, &WordGridDelegate::TwoLinesWanted, this, [this] {
        if (On())
            w.AdjustRowHeight(true);
    });
    w.ssGrid->View->setContextMenuPolicy(Qt::DefaultContextMenu);
}

EditModeView::~EditModeView() = default;

bool EditModeView::On() const { return m_core && m_core->On(); }

// ---------------------------------------------------------------- entering and leaving

void EditModeView::EditMode()
{
    if (On()) {
        Leave();
        return;
    }
    if (!w.Document())
        return;
    bool ask = true;
    if (QString why; !WordListWritable(w.msFilePath, &why)) {
        if (!EditOwnCopy(why))
            return;
        ask = false; // the user has just chosen to edit the copy
    }
    m_core = std::make_unique<WordListEditMode>(*w.Document(), w.msFilePath, w.msTitle, MessageBoxes(&w));
    connect(m_core.get(), &WordListEditMode::DocumentReplaced, this, &EditModeView::ShowDocumentAgain);
    connect(m_core.get(), &WordListEditMode::TitleChanged, this, [this](const QString &t) {
        w.msTitle = t;
        w.setWindowTitle(t + QStringLiteral(" Word List"));
        emit w.Signals()->StateChanged();
    });
    connect(&m_core->UndoStack(), &QUndoStack::indexChanged, this, [this] {
        emit UndoStateChanged();
        emit w.Signals()->StateChanged();
    });
    if (!m_core->Enter(ask)) {
        m_core.reset();
        return;
    }
    w.PersistColumnWidths(true);
    w.mbEditMode = true;
    qApp->installEventFilter(this);
    SetEditing(true);
    w.PersistColumnWidths(false);
    if (LeadingNumber(ReadIni(QStringLiteral("Settings"), QStringLiteral("EditModeColWidths0"))) <= 0)
        FitEditColumns();
    emit w.Signals()->StateChanged();
}

bool EditModeView::EditOwnCopy(const QString &sWhy)
{
    const QString copy = OwnCopyPath(w.msFilePath);
    const QString title = w.msTitle + QStringLiteral(" (my copy)");
    if (QMessageBox::question(&w, QStringLiteral("Quillet"),
                              QStringLiteral("The word list \"%1\" cannot be changed where it is: %2.\n\n"
                                             "Make a copy of it in your own folder (%3), add it to the word "
                                             "lists as \"%4\" and edit the copy?")
                                  .arg(w.msTitle, sWhy, copy, title),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    QString error;
    if (!MakeOwnCopy(w.msFilePath, copy, title, &error)) {
        QMessageBox::warning(&w, QStringLiteral("Quillet"), QStringLiteral("No copy could be made: %1").arg(error));
        return false;
    }
    if (!AddWordListToCatalogue(title, copy))
        QMessageBox::warning(&w, QStringLiteral("Quillet"),
                             QStringLiteral("The copy \"%1\" was made, but the settings file could not record "
                                            "it among the word lists: add it in Preferences to find it again.")
                                 .arg(copy));
    w.ShowList(copy, title);
    return true;
}

bool EditModeView::Leave(bool bClosing)
{
    if (!On())
        return true;
    CommitPendingEdits();
    const int shown = ShownIndex();
    const auto result = m_core->Leave(shown, shown < 0 ? std::nullopt : std::optional<WordTable>(GridRows()), bClosing);
    if (result == WordListEditMode::LeaveResult::Stayed)
        return false;
    w.PersistColumnWidths(true);
    w.mbEditMode = false;
    qApp->removeEventFilter(this);
    SetEditing(false);
    w.PersistColumnWidths(false);
    m_core.reset();
    if (result == WordListEditMode::LeaveResult::Restored) {
        ResetFonts();
        w.LoadWordList();
    }
    w.UpdateAfterLeavingEditMode();
    emit UndoStateChanged();
    return true;
}

int EditModeView::ShownIndex() const
{
    return w.CurrentNode() ? w.tvSections->indexOfTopLevelItem(w.CurrentNode()) : -1;
}

void EditModeView::SetEditing(bool bOn)
{
    WordGrid *g = w.ssGrid;
    g->Model->SetEditable(bOn);
    g->SetColumnHidden(gcWavFile, !bOn);
    g->SetColumnHidden(gcEditWavButton, !bOn);
    g->Delegate->SetButtonsShown(bOn);
    g->SetMultiSelect(!bOn);
    if (bOn && g->SelectedRows().size() > 1)
        g->ClearSelection();
    g->View->setEditTriggers(bOn ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                 : QAbstractItemView::NoEditTriggers);
    m_settingText = true;
    for (int i = 0; i < w.tvSections->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = w.tvSections->topLevelItem(i);
        it->setFlags(bOn ? it->flags() | Qt::ItemIsEditable : it->flags() & ~Qt::ItemIsEditable);
    }
    m_settingText = false;
    w.tvSections->setEditTriggers(bOn ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
    g->View->viewport()->update();
}

void EditModeView::FitEditColumns()
{
    // The first time: the five shown columns share the grid's width.
    WordGrid *g = w.ssGrid;
    const double button = 609;
    const double available = PixelsToTwipsX(g->width() - 40) - button;
    if (available <= 0)
        return;
    const std::pair<int, double> shares[] = {{gcPhonetic, 0.3}, {gcGloss, 0.25}, {gcDialect, 0.2}, {gcWavFile, 0.25}};
    for (const auto &[col, share] : shares)
        g->SetColumnWidth(col, RoundHalfEven(available * share));
    g->SetColumnWidth(gcEditWavButton, button);
}

void EditModeView::CommitPendingEdits()
{
    // Called from a command, not from inside an editor: a store still
    // waiting is made now.
    struct Flush {
        EditModeView *v;
        ~Flush()
        {
            if (std::exchange(v->m_storeQueued, false) && v->On())
                v->StoreAfterEdit();
        }
    } flush{this};
    // An open cell or name editor hands its text over first (and a cell's is stored).
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(w.tvSections),
                                 static_cast<QAbstractItemView *>(w.ssGrid->View)}) {
        if (QWidget *ed = v->indexWidget(v->currentIndex())) {
            QMetaObject::invokeMethod(v, "commitData", Q_ARG(QWidget *, ed));
            QMetaObject::invokeMethod(v, "closeEditor", Q_ARG(QWidget *, ed),
                                      Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
        }
    }
}

WordTable EditModeView::GridRows() const
{
    const WordGridModel *m = w.ssGrid->Model;
    WordTable rows;
    rows.reserve(m->rowCount());
    for (int r = 0; r < m->rowCount(); ++r) {
        const WordGridModel::GridRow &g = m->Row(r);
        rows.append({QString(), g[gcPhonetic], g[gcOrtho], g[gcGloss], g[gcDialect], g[gcWavFile], g[gcGraphicFile]});
    }
    return rows;
}

bool EditModeView::StoreShownCategory()
{
    if (!On() || !w.CurrentNode())
        return true;
    m_storeQueued = false;
    CommitPendingEdits();
    return m_core->StoreCategoryWordsAt(ShownIndex(), GridRows());
}

void EditModeView::StoreAfterEdit()
{
    if (w.CurrentNode() && !w.mbLoading)
        m_core->StoreCategoryWordsAt(ShownIndex(), GridRows());
}

void EditModeView::QueueStore()
{
    // A cell's edit is committed from inside the view's editor handling; a
    // message about a failed save must not open from there (its own event
    // loop would run while the view is half way through closing the editor).
    if (std::exchange(m_storeQueued, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (std::exchange(m_storeQueued, false) && On())
            StoreAfterEdit();
    });
}

// ---------------------------------------------------------------- showing the document again

void EditModeView::ShowDocumentAgain()
{
    WordListDocument *doc = w.Document();
    if (!doc)
        return;
    const QString shown = w.ssGrid->Caption();
    const int shownIndex = w.CurrentNode() ? w.tvSections->indexOfTopLevelItem(w.CurrentNode()) : 0;
    const int row = w.ssGrid->CurrentRow();
    const QStringList names = doc->CategoryNames();
    {
        const QSignalBlocker block(w.tvSections);
        m_settingText = true;
        w.tvSections->clear();
        for (const QString &n : names) {
            auto *it = new QTreeWidgetItem(QStringList{n});
            if (On())
                it->setFlags(it->flags() | Qt::ItemIsEditable);
            w.tvSections->addTopLevelItem(it);
        }
        m_settingText = false;
    }
    w.m_currentNode = nullptr;
    int pick = shownIndex < names.size() && names.value(shownIndex) == shown ? shownIndex : int(names.indexOf(shown));
    if (pick < 0)
        pick = std::min(shownIndex, int(names.size()) - 1);
    QTreeWidgetItem *node = pick >= 0 ? w.tvSections->topLevelItem(pick) : nullptr;
    if (node) {
        const QSignalBlocker block(w.tvSections);
        w.tvSections->setCurrentItem(node);
        w.FillGridAt(pick);
        w.ssGrid->SetCaption(node->text(0));
        w.m_currentNode = node;
        w.ssGrid->SetCurrentRow(std::min(row, w.ssGrid->Model->rowCount() - 1));
    } else {
        w.FillGrid(QString());
        w.ssGrid->SetCaption(QString());
    }
    w.TakeSoundPath();
    ResetFonts();
    w.ApplyWordListFonts();
    w.AdjustRowHeight();
}

void EditModeView::ResetFonts()
{
    for (auto it = m_builtInStyles.cbegin(); it != m_builtInStyles.cend(); ++it)
        w.ssGrid->Model->StyleSet(it.key()).font = it.value().font;
}

// ---------------------------------------------------------------- categories

void EditModeView::TreeItemChanged(QTreeWidgetItem *item)
{
    if (!On() || m_settingText || !item)
        return;
    const int index = w.tvSections->indexOfTopLevelItem(item);
    const QString typed = item->text(0);
    const auto result = m_core->RenameCategory(index, typed);
    if (result == WordListEditMode::RenameResult::Renamed) {
        const QString stored = w.Document()->CategoryNames().value(index); // without control characters
        if (stored != typed) {
            m_settingText = true;
            item->setText(0, stored);
            m_settingText = false;
        }
        if (item == w.CurrentNode())
            w.ssGrid->SetCaption(stored);
        return;
    }
    // Refused or failed: the node keeps its old name.
    const QStringList names = w.Document()->CategoryNames();
    m_settingText = true;
    item->setText(0, names.value(index));
    m_settingText = false;
    w.tvSections->setFocus();
}

void EditModeView::AddNewCategory(int Index)
{
    if (!On())
        return;
    CommitPendingEdits();
    w.tvSections->setFocus();
    QTreeWidgetItem *sel = w.tvSections->currentItem();
    const int selIndex = sel ? w.tvSections->indexOfTopLevelItem(sel) : -1;
    const int at = selIndex < 0 ? w.tvSections->topLevelItemCount() : (Index == 0 ? selIndex : selIndex + 1);
    const std::optional<QString> name = m_core->AddNewCategoryAt(at);
    if (!name)
        return;
    auto *node = new QTreeWidgetItem(QStringList{*name});
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    m_settingText = true;
    w.tvSections->insertTopLevelItem(at, node);
    m_settingText = false;
    w.tvSections->setCurrentItem(node); // shows it, storing the category that was on show
    if (w.CurrentNode() == node)
        w.tvSections->editItem(node);
}

void EditModeView::DeleteCategory()
{
    QTreeWidgetItem *sel = w.tvSections->currentItem();
    if (!On() || !sel)
        return;
    CommitPendingEdits();
    // The words on show go in first, so an undo brings the category back as shown.
    if (sel == w.CurrentNode() && !StoreShownCategory())
        return;
    if (!m_core->DeleteCategoryAt(w.tvSections->indexOfTopLevelItem(sel)))
        return;
    w.tvSections->setFocus();
    if (sel == w.CurrentNode())
        w.m_currentNode = nullptr;
    delete sel; // the tree selects a neighbour, which is shown
    if (w.tvSections->topLevelItemCount() == 0) {
        // Rows of a category that is gone would take typing nowhere.
        w.FillGrid(QString());
        w.ssGrid->SetCaption(QString());
    } else if (!w.CurrentNode()) {
        w.ShowCategory(w.tvSections->currentItem());
    }
}

// ---------------------------------------------------------------- list properties

void EditModeView::EditFonts()
{
    if (!On())
        return;
    CommitPendingEdits();
    FontsDialog dlg(&w);
    dlg.SetWordlistForm(&w);
    dlg.exec();
    if (dlg.Canceled())
        return;
    WordListFonts fonts;
    for (int i = 0; i < kFontColumnCount; ++i) {
        const QFont f = w.ssGrid->Model->StyleSetValue(QString::fromLatin1(kFontStyleSets[i])).font;
        fonts[i] = {f.family(), f.pointSize() > 0 ? f.pointSize() : qRound(f.pointSizeF()), f.bold(), f.italic()};
    }
    m_core->StoreFonts(fonts);
    w.AdjustRowHeight();
}

void EditModeView::EditTitle()
{
    if (!On())
        return;
    RenameTitleDialog dlg(&w);
    dlg.SetTitle(w.msTitle);
    dlg.exec();
    if (!dlg.Canceled())
        m_core->StoreTitle(dlg.Title()); // caption and catalogue follow through TitleChanged
}

void EditModeView::EditSoundPath()
{
    if (!On())
        return;
    FilePathDialog dlg(&w);
    dlg.sDir = w.Document()->SoundPath();
    dlg.BaseFolder = QFileInfo(w.msFilePath).absolutePath();
    dlg.exec();
    if (dlg.sDir.isEmpty())
        return;
    if (m_core->StoreSoundPath(dlg.sDir))
        w.TakeSoundPath(); // the words' colours follow at once
}

// ---------------------------------------------------------------- words

void EditModeView::SetRows(QVector<WordGridModel::GridRow> rows, int iCurrent)
{
    w.mbLoading = true;
    w.ssGrid->Model->SetRows(std::move(rows));
    w.mbLoading = false;
    w.ssGrid->SetCurrentRow(iCurrent);
}

void EditModeView::AddWord()
{
    if (!On() || !w.CurrentNode())
        return;
    CommitPendingEdits();
    const WordGridModel *m = w.ssGrid->Model;
    QVector<WordGridModel::GridRow> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows.append(m->Row(r));
    const int at = w.ssGrid->CurrentRow() < 0 ? rows.size() : w.ssGrid->CurrentRow() + 1;
    rows.insert(at, WordGridModel::GridRow{});
    SetRows(std::move(rows), at);
    StoreAfterEdit();
    const QModelIndex idx = w.ssGrid->Model->index(at, gcPhonetic);
    w.ssGrid->View->setFocus();
    w.ssGrid->View->setCurrentIndex(idx);
    w.ssGrid->View->edit(idx);
}

void EditModeView::DeleteWord()
{
    const int row = w.ssGrid->CurrentRow();
    if (!On() || !w.CurrentNode() || row < 0)
        return;
    CommitPendingEdits();
    const WordGridModel *m = w.ssGrid->Model;
    QVector<WordGridModel::GridRow> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        if (r != row)
            rows.append(m->Row(r));
    SetRows(std::move(rows), std::min(row, int(rows.size()) - 1));
    StoreAfterEdit();
}

void EditModeView::ChooseSoundFile(int iRow)
{
    if (!On() || iRow < 0 || iRow >= w.ssGrid->Model->rowCount())
        return;
    CommitPendingEdits();
    WordGridModel *m = w.ssGrid->Model;
    SoundFileDialog dlg(&w);
    const QString current = m->Cell(iRow, gcWavFile);
    if (!current.isEmpty())
        dlg.SetFileName(current);
    dlg.SetFolder(w.msSoundPath);
    dlg.SetWord(m->Cell(iRow, gcOrtho).isEmpty() ? m->Cell(iRow, gcGloss) : m->Cell(iRow, gcOrtho),
                m->Cell(iRow, gcPhonetic));
    QPointer<WordListWindow> alive(&w);
    dlg.exec();
    if (!alive || dlg.Canceled() || !On())
        return;
    m->setData(m->index(iRow, gcWavFile), dlg.FileName()); // stored as any edit
}

// ---------------------------------------------------------------- keys and mouse

bool EditModeView::HandleKey(QKeyEvent *e, bool bGrid)
{
    if (!On())
        return false;
    if (!bGrid)
        return e->key() == Qt::Key_Escape; // Escape does nothing in edit mode
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    const QModelIndex cur = w.ssGrid->View->currentIndex();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (!cur.isValid() || cur.column() != gcPhonetic)
            return true;
        if (w.ssGrid->Model->Cell(cur.row(), gcPhonetic).contains(QStringLiteral("\r\n")))
            return true;
        w.AdjustRowHeight(true);
        w.ssGrid->View->edit(cur);
        if (auto *ed = qobject_cast<PhoneticEditor *>(w.ssGrid->View->indexWidget(cur)))
            ed->StartSecondLine();
        return true;
    }
    case Qt::Key_Insert:
        AddWord();
        return true;
    case Qt::Key_Delete:
        if (!ctrl)
            return false;
        DeleteWord();
        return true;
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool EditModeView::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() != QEvent::KeyPress || !On())
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    auto *target = qobject_cast<QWidget *>(obj);
    if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) || !k->modifiers().testFlag(Qt::ControlModifier) ||
        !target || (target != &w && !w.isAncestorOf(target)))
        return false;
    // In the grid or its cell editor: two-line rows, nothing inserted. Elsewhere
    // in the window it is simply used up: edit mode stays on this window.
    if (target == w.ssGrid->View || w.ssGrid->isAncestorOf(target))
        w.AdjustRowHeight(true);
    return true;
}

bool EditModeView::Filter(QObject *obj, QEvent *e)
{
    if (!On() || obj != w.ssGrid->View->viewport())
        return false;
    if (e->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(e);
        const QModelIndex idx = w.ssGrid->View->indexAt(me->position().toPoint());
        if (me->button() == Qt::LeftButton && idx.isValid() && idx.column() == gcEditWavButton) {
            const int row = idx.row();
            // Opened once the click is fully handled.
            QMetaObject::invokeMethod(this, [this, row] { ChooseSoundFile(row); }, Qt::QueuedConnection);
            return true;
        }
    } else if (e->type() == QEvent::ContextMenu) {
        auto *ce = static_cast<QContextMenuEvent *>(e);
        const QModelIndex idx = w.ssGrid->View->indexAt(ce->pos());
        if (idx.isValid())
            w.ssGrid->SetCurrentRow(idx.row());
        QMenu menu(&w);
        menu.addAction(QStringLiteral("&Add Word\tIns"), this, &EditModeView::AddWord)
            ->setEnabled(w.CurrentNode() != nullptr);
        menu.addAction(QStringLiteral("&Delete Word\tCtrl+Del"), this, &EditModeView::DeleteWord)
            ->setEnabled(idx.isValid());
        menu.addAction(QStringLiteral("Choose &Sound File..."), this, [this, idx] { ChooseSoundFile(idx.row()); })
            ->setEnabled(idx.isValid());
        menu.exec(ce->globalPos());
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- undo

void EditModeView::Undo()
{
    if (!On())
        return;
    CommitPendingEdits(); // what was being typed is the last thing to undo
    m_core->Undo();
}

void EditModeView::Redo()
{
    if (On())
        m_core->Redo();
}

QString EditModeView::UndoText() const { return On() ? m_core->UndoStack().undoText() : QString(); }

QString EditModeView::RedoText() const { return On() ? m_core->UndoStack().redoText() : QString(); }
