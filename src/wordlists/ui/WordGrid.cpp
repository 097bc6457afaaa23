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

    CaptionBar = new QLabel(this);
    CaptionBar->setObjectName(QStringLiteral("ssGridCaption"));
    CaptionBar->setAlignment(Qt::AlignCenter);
    CaptionBar->setFrameShape(QFrame::Panel);
    CaptionBar->setFrameShadow(QFrame::Raised);
    CaptionBar->setAutoFillBackground(true);
    CaptionBar->setBackgroundRole(QPalette::Button);
    // Tall enough for the caption's letters, descenders included.
    CaptionBar->setFixedHeight(std::max(18, CaptionBar->fontMetrics().height() + 4));
    layout->addWidget(CaptionBar);

    Model = new WordGridModel(this);
    View = new QTableView(this);
    View->setObjectName(QStringLiteral("ssGridView"));
    Delegate = new WordGridDelegate(View);
    View->setModel(Model);
    View->setItemDelegate(Delegate);
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Clicks on cells only move the current row; the row selectors select.
    View->setSelectionMode(QAbstractItemView::NoSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View->setWordWrap(false);
    View->setTextElideMode(Qt::ElideRight);
    View->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    View->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QHeaderView *v = View->verticalHeader();
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setFixedWidth(13); // about 200 twips, as wide as the row selectors
    v->setHighlightSections(true);
    QHeaderView *h = View->horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->viewport()->installEventFilter(this);
    layout->addWidget(View);

    Model->SetGridFont(View->font());
    for (int i = 0; i < kWordGridColumnCount; ++i)
        SetColumnWidth(i, kWordGridDesignWidths[i]);

    connect(v, &QHeaderView::sectionPressed, this, &WordGrid::SelectorPressed);
    connect(v, &QHeaderView::sectionEntered, this, &WordGrid::SelectorEntered);
    connect(h, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (m_applyingWidth || col < 0 || col >= kWordGridColumnCount || View->isColumnHidden(col))
            return;
        m_widths[col] = PixelsToTwipsX(size);
        emit ColumnResized(col);
    });
}

QString WordGrid::Caption() const { return m_caption; }

void WordGrid::SetCaption(const QString &sCaption)
{
    m_caption = sCaption;
    FitCaption();
}

void WordGrid::FitCaption()
{
    // A caption wider than the bar is cut at a whole letter with an
    // ellipsis; the tooltip holds it whole.
    const int room = CaptionBar->contentsRect().width() - 2 * CaptionBar->fontMetrics().averageCharWidth();
    const QString shown = CaptionBar->fontMetrics().elidedText(m_caption, Qt::ElideRight, std::max(room, 0));
    CaptionBar->setText(shown);
    CaptionBar->setToolTip(shown == m_caption ? QString() : m_caption);
}

void WordGrid::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    FitCaption();
}

bool WordGrid::eventFilter(QObject *o, QEvent *e)
{
    // A column title cut short by its width shows whole as a tooltip.
    QHeaderView *h = View->horizontalHeader();
    if (o == h->viewport() && e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const int col = h->logicalIndexAt(help->pos());
        const QString title = col >= 0 ? Model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
        QStyleOptionHeader opt;
        opt.initFrom(h);
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
        if (!title.isEmpty() && h->fontMetrics().horizontalAdvance(title) + 2 * margin > h->sectionSize(col))
            QToolTip::showText(help->globalPos(), title, h);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void WordGrid::SetColumnWidth(int iCol, double dTwips)
{
    if (iCol < 0 || iCol >= kWordGridColumnCount)
        return;
    m_widths[iCol] = dTwips;
    if (!View->isColumnHidden(iCol)) {
        m_applyingWidth = true;
        View->setColumnWidth(iCol, std::max(TwipsToPixelsX(dTwips), 0));
        m_applyingWidth = false;
    }
}

void WordGrid::SetColumnHidden(int iCol, bool bHidden)
{
    if (iCol < 0 || iCol >= kWordGridColumnCount || View->isColumnHidden(iCol) == bHidden)
        return;
    // Hiding resizes the section to 0 on its way; that is not the column's width.
    m_applyingWidth = true;
    View->setColumnHidden(iCol, bHidden);
    m_applyingWidth = false;
    if (!bHidden)
        SetColumnWidth(iCol, m_widths[iCol]);
}

bool WordGrid::ColumnHidden(int iCol) const { return View->isColumnHidden(iCol); }

int WordGrid::VisibleColumnCount() const
{
    int n = 0;
    for (int i = 0; i < kWordGridColumnCount; ++i)
        n += View->isColumnHidden(i) ? 0 : 1;
    return n;
}

void WordGrid::SetRowHeight(int iPixels)
{
    QHeaderView *v = View->verticalHeader();
    v->setMinimumSectionSize(1);
    v->setDefaultSectionSize(std::max(iPixels, 1));
}

int WordGrid::RowHeight() const { return View->verticalHeader()->defaultSectionSize(); }

int WordGrid::CurrentRow() const
{
    const QModelIndex i = View->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void WordGrid::SetCurrentRow(int iRow)
{
    if (iRow < 0 || iRow >= Model->rowCount())
        return;
    const int col = View->currentIndex().isValid() ? View->currentIndex().column() : 0;
    View->selectionModel()->setCurrentIndex(Model->index(iRow, col), QItemSelectionModel::NoUpdate);
}

QList<int> WordGrid::SelectedRows() const
{
    QList<int> rows;
    const QItemSelection sel = View->selectionModel()->selection();
    for (const QItemSelectionRange &r : sel)
        for (int i = r.top(); i <= r.bottom(); ++i)
            rows << i;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void WordGrid::ClearSelection()
{
    if (View->selectionModel()->hasSelection())
        View->selectionModel()->clearSelection();
}

void WordGrid::SelectRow(int iRow, bool bSelect)
{
    if (iRow < 0 || iRow >= Model->rowCount())
        return;
    View->selectionModel()->select(Model->index(iRow, 0), (bSelect ? QItemSelectionModel::Select
                                                                   : QItemSelectionModel::Deselect) |
                                                               QItemSelectionModel::Rows);
}

bool WordGrid::MaySelect() { return !BeforeSelChange || BeforeSelChange(); }

void WordGrid::SelectorPressed(int iRow)
{
    // The view has already made the row current.
    SetCurrentRow(iRow);
    if (!MaySelect())
        return;
    const Qt::KeyboardModifiers mods = QApplication::keyboardModifiers();
    QItemSelectionModel *sm = View->selectionModel();
    if (m_multi && mods.testFlag(Qt::ShiftModifier) && m_anchor >= 0 && m_anchor < Model->rowCount()) {
        sm->select(RangeSelection(m_anchor, iRow), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    m_anchor = iRow;
    if (m_multi && mods.testFlag(Qt::ControlModifier))
        sm->select(Model->index(iRow, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    else
        sm->select(Model->index(iRow, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void WordGrid::SelectorEntered(int iRow)
{
    // Dragging over the selectors extends the selection from the anchor.
    if (!m_multi || m_anchor < 0 || !(QApplication::mouseButtons() & Qt::LeftButton))
        return;
    SetCurrentRow(iRow);
    if (!MaySelect())
        return;
    View->selectionModel()->select(RangeSelection(m_anchor, iRow),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QItemSelection WordGrid::RangeSelection(int iFrom, int iTo) const
{
    // A range takes in only the rows that may be selected, whatever the gesture.
    QItemSelection sel;
    const int a = std::min(iFrom, iTo), b = std::max(iFrom, iTo);
    for (int r = a; r <= b; ++r)
        if (!RowSelectable || RowSelectable(r))
            sel.select(Model->index(r, 0), Model->index(r, kWordGridColumnCount - 1));
    return sel;
}

void WordGrid::SetRedraw(bool bOn) { View->setUpdatesEnabled(bOn); }
