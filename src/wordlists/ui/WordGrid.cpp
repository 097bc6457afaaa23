/*
 * Puts a caption bar above a table view of WordGridModel, where rows are selected only through the
 * vertical header's selectors. Column widths are kept in twips in m_widths, so a hidden column
 * keeps its width and gets it back when shown; m_applyingWidth marks resizes made by code, so only
 * user drags are stored and reported through columnResized. Selection gestures consult two
 * optional callbacks: beforeSelChange can refuse any change, and rowSelectable leaves rows out of
 * ranges. The caption and cut-off column titles show whole in tooltips.
 */
#include "wordlists/ui/WordGrid.h"

#include "foundation/ApplicationContext.h"
#include "wordlists/ui/WordGridDelegate.h"

#include <QApplication>
#include <QHelpEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

WordGrid::WordGrid(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    captionBar = new QLabel(this);
    captionBar->setObjectName(QStringLiteral("gridCaption"));
    captionBar->setAlignment(Qt::AlignCenter);
    captionBar->setFrameShape(QFrame::Panel);
    captionBar->setFrameShadow(QFrame::Raised);
    captionBar->setAutoFillBackground(true);
    captionBar->setBackgroundRole(QPalette::Button);
    // Tall enough for the caption's letters, descenders included.
    captionBar->setFixedHeight(std::max(18, captionBar->fontMetrics().height() + 4));
    layout->addWidget(captionBar);

    model = new WordGridModel(this);
    view = new QTableView(this);
    view->setObjectName(QStringLiteral("gridView"));
    delegate = new WordGridDelegate(view);
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Clicks on cells only move the current row; the row selectors select.
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QHeaderView *v = view->verticalHeader();
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setFixedWidth(13); // about 200 twips, as wide as the row selectors
    v->setHighlightSections(true);
    QHeaderView *h = view->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    // Tooltip events over the column titles go through eventFilter.
    h->viewport()->installEventFilter(this);
    layout->addWidget(view);

    model->setGridFont(view->font());
    // Every column starts at its design width, given in twips.
    for (int i = 0; i < kWordGridColumnCount; ++i)
        setColumnWidth(i, kWordGridDesignWidths[i]);

    connect(v, &QHeaderView::sectionPressed, this, &WordGrid::selectorPressed);
    connect(v, &QHeaderView::sectionEntered, this, &WordGrid::selectorEntered);
    connect(h, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // Changes made by setColumnWidth or setColumnHidden, and any on a hidden column, are
        // skipped; a user drag is stored in twips and reported.
        if (m_applyingWidth || col < 0 || col >= kWordGridColumnCount || view->isColumnHidden(col))
            return;
        m_widths[col] = pixelsToTwipsX(size);
        emit columnResized(col);
    });
}

QString WordGrid::caption() const { return m_caption; }

void WordGrid::setCaption(const QString &caption)
{
    m_caption = caption;
    fitCaption();
}

void WordGrid::fitCaption()
{
    // A caption wider than the bar is cut at a whole letter with an
    // ellipsis; the tooltip holds it whole.
    const int room = captionBar->contentsRect().width() - 2 * captionBar->fontMetrics().averageCharWidth();
    const QString shown = captionBar->fontMetrics().elidedText(m_caption, Qt::ElideRight, std::max(room, 0));
    captionBar->setText(shown);
    // The tooltip is cleared when the caption fits, so only a cut caption has one.
    captionBar->setToolTip(shown == m_caption ? QString() : m_caption);
}

void WordGrid::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The room for the caption depends on the bar's width, so it is fitted again on each resize.
    fitCaption();
}

bool WordGrid::eventFilter(QObject *o, QEvent *e)
{
    // A column title cut short by its width shows whole as a tooltip.
    QHeaderView *h = view->horizontalHeader();
    if (o == h->viewport() && e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        // Past the last section logicalIndexAt gives -1, which leaves the title empty and hides
        // any tooltip.
        const int col = h->logicalIndexAt(help->pos());
        const QString title = col >= 0 ? model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
        QStyleOptionHeader opt;
        opt.initFrom(h);
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
        // A title 90 px wide with 4 px header margins needs 98 px: it gets a tooltip in a 95 px
        // section but not in a 100 px one.
        if (!title.isEmpty() && h->fontMetrics().horizontalAdvance(title) + 2 * margin > h->sectionSize(col))
            QToolTip::showText(help->globalPos(), title, h);
        else
            QToolTip::hideText();
        // The event is consumed either way, so the header's own tooltip handling never runs over
        // the titles.
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void WordGrid::setColumnWidth(int col, double twips)
{
    // Columns outside the grid's range are ignored.
    if (col < 0 || col >= kWordGridColumnCount)
        return;
    m_widths[col] = twips;
    // A hidden column only has its twips stored; setColumnHidden applies them when it is shown.
    // The flag stops the resize signal from storing the pixel width converted back, which after
    // rounding can differ from the twips given.
    if (!view->isColumnHidden(col)) {
        m_applyingWidth = true;
        // A negative width is raised to 0 pixels.
        view->setColumnWidth(col, std::max(twipsToPixelsX(twips), 0));
        m_applyingWidth = false;
    }
}

void WordGrid::setColumnHidden(int col, bool hidden)
{
    // Nothing is done when the column is already in the asked state, so showing a shown column
    // does not reapply its width.
    if (col < 0 || col >= kWordGridColumnCount || view->isColumnHidden(col) == hidden)
        return;
    // Hiding resizes the section to 0 on its way; that is not the column's width.
    m_applyingWidth = true;
    view->setColumnHidden(col, hidden);
    m_applyingWidth = false;
    // Showing a column again applies the twips stored for it.
    if (!hidden)
        setColumnWidth(col, m_widths[col]);
}

bool WordGrid::columnHidden(int col) const { return view->isColumnHidden(col); }

int WordGrid::visibleColumnCount() const
{
    int n = 0;
    for (int i = 0; i < kWordGridColumnCount; ++i)
        n += view->isColumnHidden(i) ? 0 : 1;
    return n;
}

void WordGrid::setRowHeight(int pixels)
{
    // Qt visits every row when the height is set, even to what it was.
    QHeaderView *v = view->verticalHeader();
    // Heights below 1 are raised to 1, and the header's minimum is lowered to 1 so small heights
    // are not clamped up.
    pixels = std::max(pixels, 1);
    if (v->minimumSectionSize() != 1)
        v->setMinimumSectionSize(1);
    if (v->defaultSectionSize() != pixels)
        v->setDefaultSectionSize(pixels);
}

int WordGrid::rowHeight() const { return view->verticalHeader()->defaultSectionSize(); }

int WordGrid::currentRow() const
{
    const QModelIndex i = view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void WordGrid::setCurrentRow(int row)
{
    // Rows outside the model are ignored.
    if (row < 0 || row >= model->rowCount())
        return;
    // The current column is kept when moving to another row; with no current cell column 0 is
    // used.
    const int col = view->currentIndex().isValid() ? view->currentIndex().column() : 0;
    // NoUpdate moves only the current index and leaves the selection as it was.
    view->selectionModel()->setCurrentIndex(model->index(row, col), QItemSelectionModel::NoUpdate);
}

QList<int> WordGrid::selectedRows() const
{
    QList<int> rows;
    const QItemSelection sel = view->selectionModel()->selection();
    for (const QItemSelectionRange &r : sel)
        for (int i = r.top(); i <= r.bottom(); ++i)
            rows << i;
    // Ranges may overlap or come in any order; sorting and dropping duplicates gives each row
    // once, ascending: ranges 4-5 and 3-4 give 3, 4, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void WordGrid::clearSelection()
{
    if (view->selectionModel()->hasSelection())
        view->selectionModel()->clearSelection();
}

void WordGrid::selectRow(int row, bool select)
{
    if (row < 0 || row >= model->rowCount())
        return;
    // The index in column 0 together with the Rows flag selects or deselects the whole row.
    view->selectionModel()->select(model->index(row, 0), (select ? QItemSelectionModel::Select
                                                                   : QItemSelectionModel::Deselect) |
                                                               QItemSelectionModel::Rows);
}

// With no callback set, every selection change is allowed.
bool WordGrid::maySelect() { return !beforeSelChange || beforeSelChange(); }

void WordGrid::selectorPressed(int row)
{
    // The view has already made the row current.
    setCurrentRow(row);
    // A refused change still leaves the pressed row current.
    if (!maySelect())
        return;
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    QItemSelectionModel *sm = view->selectionModel();
    // Shift with multi-selection and a valid anchor replaces the selection with the rows from the
    // anchor to the pressed row; the anchor is kept, so further Shift presses pivot on it.
    if (m_multi && mods.testFlag(Qt::ShiftModifier) && m_anchor >= 0 && m_anchor < model->rowCount()) {
        sm->select(rangeSelection(m_anchor, row), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    // Any other press moves the anchor; Ctrl with multi-selection toggles just that row, and a
    // plain press selects only it.
    m_anchor = row;
    if (m_multi && mods.testFlag(Qt::ControlModifier))
        sm->select(model->index(row, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    else
        sm->select(model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void WordGrid::selectorEntered(int row)
{
    // Dragging over the selectors extends the selection from the anchor.
    if (!m_multi || m_anchor < 0 || !(QApplication::mouseButtons() & Qt::LeftButton))
        return;
    // The hovered row becomes current even when beforeSelChange then refuses the change.
    setCurrentRow(row);
    if (!maySelect())
        return;
    view->selectionModel()->select(rangeSelection(m_anchor, row),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QItemSelection WordGrid::rangeSelection(int from, int to) const
{
    // A range takes in only the rows that may be selected, whatever the gesture.
    QItemSelection sel;
    // For example from 7 to 4 takes rows 4 to 7, each across all columns, skipping any row that
    // rowSelectable refuses.
    const int a = std::min(from, to), b = std::max(from, to);
    for (int r = a; r <= b; ++r)
        if (!rowSelectable || rowSelectable(r))
            sel.select(model->index(r, 0), model->index(r, kWordGridColumnCount - 1));
    return sel;
}

// Turning updates off suspends the view's painting during bulk changes; turning them back on
// repaints it.
void WordGrid::setRedraw(bool on) { view->setUpdatesEnabled(on); }
