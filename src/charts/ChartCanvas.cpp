/*
 * Draws a chart of cells and items laid out in twips, and reports presses, clicks, double clicks
 * and hovering over cells. SetDescription replaces the whole layout at once. Positions are twips
 * relative to the frame item named by a container, and become pixels only when painting or
 * hit-testing. Painting runs in layers (frames, cells behind, other items, front cells, marks),
 * and CellAt searches in the reverse order so the topmost cell wins. A cell or item whose frame is
 * hidden is neither painted nor hit; a container that names no frame counts as shown.
 */
#include "charts/ChartCanvas.h"

#include "app/basGlobals.h"
#include "charts/PhoneticCodePage.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTextPoints = 8.25; // the window's text font
constexpr double kChartPoints = 12.0;
// CellWidthTwips adds this to the measured caption width of an auto-sized cell.
constexpr int kAutoSizePad = 60;     // twips of room beside an auto-sized caption

} // namespace

ChartCanvas::ChartCanvas(QWidget *parent) : QWidget(parent)
{
    // Tracking makes mouseMoveEvent arrive with no button held, so MouseOverCell follows the
    // pointer; the opaque flag holds because paintEvent fills the whole widget first.
    setMouseTracking(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The layout is copied whole, and updateGeometry makes layouts read the new sizeHint.
void ChartCanvas::SetDescription(const ChartDescription &desc)
{
    m_width = desc.Width;
    m_height = desc.Height;
    m_cells = desc.Cells;
    m_items = desc.Items;
    updateGeometry();
    update();
}

QSize ChartCanvas::sizeHint() const
{
    return QSize(TwipsToPixelsX(m_width), TwipsToPixelsY(m_height));
}

QFont ChartCanvas::ChartFont(double dPoints)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")});
    f.setPointSizeF(dPoints);
    return f;
}

QFont ChartCanvas::TextFont(double dPoints, bool bBold)
{
    QFont f = QApplication::font();
    f.setPointSizeF(dPoints);
    f.setBold(bBold);
    return f;
}

QString ChartCanvas::CellText(const SymbolLabel &cell)
{
    return PhoneticCodePage::ToText(cell.Caption);
}

// An index outside the cells is ignored; only that cell's rectangle is repainted.
void ChartCanvas::SetCellColours(int i, SymbolLabel::Colours state)
{
    if (i < 0 || i >= m_cells.size())
        return;
    m_cells[i].ColourState = state;
    update(CellRect(i));
}

// Takes the first Frame item whose family equals the container; an empty or unmatched name gives
// (0,0), so the coordinates are then relative to the canvas itself.
QPoint ChartCanvas::Origin(const QString &sContainer) const
{
    if (sContainer.isEmpty())
        return QPoint();
    for (const ChartItem &f : m_items)
        if (f.ItemKind == ChartItem::Kind::Frame && f.Family == sContainer)
            return QPoint(f.Left, f.Top);
    return QPoint();
}

// Both corners are converted from absolute twips and subtracted, rather than converting the width
// alone, so rectangles that meet in twips also meet in pixels with no rounding gap.
QRect ChartCanvas::TwipsRect(const QString &sContainer, int left, int top, int width, int height) const
{
    const QPoint o = Origin(sContainer);
    const int x = TwipsToPixelsX(o.x() + left);
    const int y = TwipsToPixelsY(o.y() + top);
    return QRect(x, y, TwipsToPixelsX(o.x() + left + width) - x, TwipsToPixelsY(o.y() + top + height) - y);
}

// For an auto-sized cell, the caption is measured in the chart font and rounded up to whole
// pixels: an advance of 100.3 px becomes 101 px, then twips, plus the pad.
int ChartCanvas::CellWidthTwips(const SymbolLabel &cell) const
{
    if (!cell.AutoSize)
        return cell.Width;
    const QFontMetricsF fm(ChartFont(cell.FontSize));
    return int(PixelsToTwipsX(int(std::ceil(fm.horizontalAdvance(CellText(cell)))))) + kAutoSizePad;
}

QRect ChartCanvas::CellRect(int i) const
{
    if (i < 0 || i >= m_cells.size())
        return QRect();
    const SymbolLabel &c = m_cells[i];
    return TwipsRect(c.Container, c.Left, c.Top, CellWidthTwips(c), c.Height);
}

// Returns -1 when no cell is hit; invisible and disabled cells are never hit.
int ChartCanvas::CellAt(const QPoint &pt) const
{
    // Front cells are painted last, so search them first.
    for (bool behind : {false, true}) {
        for (int i = int(m_cells.size()) - 1; i >= 0; --i) {
            const SymbolLabel &c = m_cells[i];
            if (c.Behind != behind || !c.Visible || !c.Enabled)
                continue;
            if (!c.Container.isEmpty()) {
                // The cast only lets the non-const Item lookup run; nothing is changed through it.
                const ChartItem *frame = const_cast<ChartCanvas *>(this)->Item(c.Container);
                if (frame && !frame->Visible)
                    continue;
            }
            if (CellRect(i).contains(pt))
                return i;
        }
    }
    return -1;
}

// Returns a pointer into m_items, which SetDescription replaces, so the pointer must not be kept
// across a new description.
ChartItem *ChartCanvas::Item(const QString &sFamily, int iIndex)
{
    for (ChartItem &item : m_items)
        if (item.Family == sFamily && item.Index == iIndex)
            return &item;
    return nullptr;
}

QList<ChartItem *> ChartCanvas::Family(const QString &sFamily)
{
    QList<ChartItem *> out;
    for (ChartItem &item : m_items)
        if (item.Family == sFamily)
            out << &item;
    return out;
}

void ChartCanvas::SetFamilyVisible(const QString &sFamily, bool bVisible)
{
    for (ChartItem *item : Family(sFamily))
        item->Visible = bVisible;
    update();
}

// A line's rectangle spans its two endpoints, normalized so that reversed endpoints still give a
// positive size. Other items with a positive width and height keep their fixed size. Otherwise
// each non-positive dimension is replaced by the text's advance plus 2 px, or by the font's line
// height.
QRect ChartCanvas::ItemRect(const ChartItem &item) const
{
    if (item.ItemKind == ChartItem::Kind::Line) {
        const QPoint o = Origin(item.Container);
        return QRect(QPoint(TwipsToPixelsX(o.x() + item.Left), TwipsToPixelsY(o.y() + item.Top)),
                     QPoint(TwipsToPixelsX(o.x() + item.X2), TwipsToPixelsY(o.y() + item.Y2)))
            .normalized();
    }
    if (item.Width > 0 && item.Height > 0)
        return TwipsRect(item.Container, item.Left, item.Top, item.Width, item.Height);
    // Sized to the text.
    const bool symbol = item.ItemKind == ChartItem::Kind::Symbol;
    const QFont f = symbol ? ChartFont(item.FontSize > 0 ? item.FontSize : kChartPoints)
                           : TextFont(item.FontSize > 0 ? item.FontSize : kTextPoints, item.Bold);
    const QFontMetrics fm(f);
    const QString text = symbol ? PhoneticCodePage::ToText(item.Codes) : item.Text;
    QRect r = TwipsRect(item.Container, item.Left, item.Top, item.Width, item.Height);
    if (item.Width <= 0)
        r.setWidth(fm.horizontalAdvance(text) + 2);
    if (item.Height <= 0)
        r.setHeight(fm.height());
    return r;
}

// Moves the mark to cover the cell exactly, using its effective width so auto-sized cells are
// covered too; an unknown mark or a bad index changes nothing.
void ChartCanvas::ShowMarkOver(const QString &sMark, int iCell)
{
    ChartItem *mark = Item(sMark);
    if (!mark || iCell < 0 || iCell >= m_cells.size())
        return;
    const SymbolLabel &c = m_cells[iCell];
    mark->Container = c.Container;
    mark->Left = c.Left;
    mark->Top = c.Top;
    mark->Width = CellWidthTwips(c);
    mark->Height = c.Height;
    mark->Visible = true;
    update();
}

void ChartCanvas::PaintCell(QPainter &p, const SymbolLabel &c) const
{
    const QRect r = TwipsRect(c.Container, c.Left, c.Top, CellWidthTwips(c), c.Height);
    QColor back, fore;
    switch (c.ColourState) {
    case SymbolLabel::Colours::Selected:
        back = palette().color(QPalette::Highlight);
        fore = palette().color(QPalette::HighlightedText);
        break;
    case SymbolLabel::Colours::Custom:
        back = c.BackColor;
        fore = c.ForeColor;
        break;
    case SymbolLabel::Colours::Normal:
        back = palette().color(QPalette::Button);
        fore = palette().color(QPalette::ButtonText);
        break;
    }
    // A disabled cell keeps the background of its colour state and takes only the disabled text
    // colour.
    if (!c.Enabled)
        fore = palette().color(QPalette::Disabled, QPalette::WindowText);
    p.fillRect(r, back);
    p.setPen(fore);
    p.setFont(ChartFont(c.FontSize));
    const int align = (c.Centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    // TextDontClip lets a caption wider than its cell run past the cell's edges.
    p.drawText(r, align | Qt::TextDontClip, CellText(c));
}

void ChartCanvas::PaintItem(QPainter &p, const ChartItem &item) const
{
    const QColor ink = palette().color(QPalette::WindowText);
    const QRect r = ItemRect(item);
    switch (item.ItemKind) {
    case ChartItem::Kind::Line: {
        const QPoint o = Origin(item.Container);
        // Thick lines grow to the right and downwards from their position.
        p.setPen(QPen(ink, item.LineWidth, Qt::SolidLine, Qt::FlatCap));
        // For a width of 1 the offset is 0.5, the pixel's centre. For a width of 3 it is 1.5, so
        // the pen covers the start pixel and the two after it.
        const double off = (item.LineWidth - 1) / 2.0 + 0.5;
        const QPointF a(TwipsToPixelsX(o.x() + item.Left) + off, TwipsToPixelsY(o.y() + item.Top) + off);
        const QPointF b(TwipsToPixelsX(o.x() + item.X2) + off, TwipsToPixelsY(o.y() + item.Y2) + off);
        // Only diagonal lines are antialiased, keeping horizontal and vertical ones crisp.
        p.setRenderHint(QPainter::Antialiasing, a.x() != b.x() && a.y() != b.y());
        p.drawLine(a, b);
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
    }
    case ChartItem::Kind::Box:
        // Boxes are filled solid with the disabled text colour.
        p.fillRect(r, palette().color(QPalette::Disabled, QPalette::WindowText));
        break;
    case ChartItem::Kind::Dot:
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(r);
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
    case ChartItem::Kind::Frame: {
        const QFont f = TextFont(kTextPoints, true);
        const QFontMetrics fm(f);
        // The border starts half a text line down so the caption sits across its top edge. A
        // second border one pixel down and right, in the Light colour, gives an etched look.
        const QRect border = r.adjusted(0, fm.height() / 2, -1, -1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(border);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(border.translated(1, 1));
        const QRect caption(r.left() + 6, r.top(), fm.horizontalAdvance(item.Text), fm.height());
        // The caption's background is filled first so the border does not show through the text,
        // which starts 6 px in from the left.
        p.fillRect(caption, palette().color(QPalette::Button));
        p.setFont(f);
        p.setPen(ink);
        p.drawText(caption, Qt::AlignLeft | Qt::AlignTop, item.Text);
        break;
    }
    case ChartItem::Kind::Mark: {
        p.fillRect(r, item.BackColor);
        QFont f = TextFont(item.FontSize, false);
        f.setFamilies({QStringLiteral("DejaVu Sans")});
        // The face must fit the cell it covers.
        f.setPixelSize(std::max(6, std::min(QFontInfo(f).pixelSize(), r.height())));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter | Qt::TextDontClip, item.Text);
        break;
    }
    case ChartItem::Kind::Label:
    case ChartItem::Kind::Symbol: {
        const bool symbol = item.ItemKind == ChartItem::Kind::Symbol;
        const QFont f = symbol ? ChartFont(item.FontSize > 0 ? item.FontSize : kChartPoints)
                               : TextFont(item.FontSize > 0 ? item.FontSize : kTextPoints, item.Bold);
        const QString text = symbol ? PhoneticCodePage::ToText(item.Codes) : item.Text;
        p.setFont(f);
        p.setPen(ink);
        int align = item.Centered ? Qt::AlignHCenter : Qt::AlignLeft;
        align |= symbol ? Qt::AlignVCenter : Qt::AlignTop;
        if (item.WordWrap) {
            p.drawText(r, align | Qt::TextWordWrap, text);
            break;
        }
        // A fixed-width label whose text is too wide is narrowed to fit
        // rather than running into its neighbour.
        const double need = QFontMetricsF(f).horizontalAdvance(text);
        // Only fixed-width labels are squeezed; a text-sized one is always wide enough. With text
        // of 120 px in a 100 px box, the scale is 100/120, and drawing across the full 120 px ends
        // exactly at the box's right edge.
        if (item.Width > 0 && need > r.width()) {
            p.save();
            p.translate(r.left(), r.top());
            p.scale(r.width() / need, 1.0);
            p.drawText(QRectF(0, 0, need, r.height()), align | Qt::TextDontClip, text);
            p.restore();
        } else {
            p.drawText(r, align | Qt::TextDontClip, text);
        }
        break;
    }
    }
}

void ChartCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The full fill is what makes the opaque-paint attribute set in the constructor hold.
    p.fillRect(rect(), palette().color(QPalette::Button));
    auto containerShown = [this](const QString &c) {
        if (c.isEmpty())
            return true;
        const ChartItem *frame = const_cast<ChartCanvas *>(this)->Item(c);
        return !frame || frame->Visible;
    };
    auto paintCells = [&](bool behind) {
        for (const SymbolLabel &c : m_cells)
            if (c.Behind == behind && c.Visible && containerShown(c.Container))
                PaintCell(p, c);
    };
    // Frames are drawn first, under everything, and are checked only against their own Visible
    // flag.
    for (const ChartItem &item : m_items)
        if (item.ItemKind == ChartItem::Kind::Frame && item.Visible)
            PaintItem(p, item);
    paintCells(true);
    for (const ChartItem &item : m_items)
        if (item.ItemKind != ChartItem::Kind::Frame && item.ItemKind != ChartItem::Kind::Mark && item.Visible
            && containerShown(item.Container))
            PaintItem(p, item);
    paintCells(false);
    // Marks come last so they lie over the front cells they cover.
    for (const ChartItem &item : m_items)
        if (item.ItemKind == ChartItem::Kind::Mark && item.Visible && containerShown(item.Container))
            PaintItem(p, item);
}

void ChartCanvas::mousePressEvent(QMouseEvent *e)
{
    // Every press clears the double-click state, so only the release right after a double click is
    // swallowed.
    m_afterDoubleClick = false;
    m_pressedCell = CellAt(e->position().toPoint());
    if (m_pressedCell >= 0)
        emit CellPressed(m_pressedCell, e->button(), e->modifiers());
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    const int pressed = m_pressedCell;
    // The pressed cell is cleared before the early return so a stale press never leads to a later
    // click.
    m_pressedCell = -1;
    // The release that ends a double click is no click of its own.
    if (m_afterDoubleClick) {
        m_afterDoubleClick = false;
        return;
    }
    // A click needs the release over the same cell as the press; a press that hit no cell leads to
    // no click.
    if (pressed >= 0 && CellAt(e->position().toPoint()) == pressed)
        emit CellClicked(pressed);
}

void ChartCanvas::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_afterDoubleClick = true;
    const int cell = CellAt(e->position().toPoint());
    if (cell >= 0)
        emit CellDoubleClicked(cell);
}

void ChartCanvas::mouseMoveEvent(QMouseEvent *e)
{
    // Sent on every move, with -1 while the pointer is over no cell.
    emit MouseOverCell(CellAt(e->position().toPoint()));
}
