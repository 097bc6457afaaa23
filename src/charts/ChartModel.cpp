/*
 * Holds a chart's cells and furniture, copied from a ChartDescription, and answers geometry
 * questions about them in twips. Positions are relative to a container, which origin() resolves to
 * the first frame of that family. Auto-sized cells and text-sized items are measured through
 * ChartText and converted from layout pixels to twips. Changes made through the model's own
 * setters emit changed() or cellChanged(); edits made through the returned references need
 * notifyChanged() afterwards.
 */
#include "charts/ChartModel.h"

#include "charts/PhoneticCodePage.h"

#include <cmath>
#include <utility>

namespace {

// Added after the measured width is rounded: a 38 px caption at 96 dpi gives 570 + 60 = 630 twips.
constexpr int kAutoSizePad = 60; // twips of room beside an auto-sized caption
constexpr double kTwipsPerInch = 1440.0;

// Measured text is in pixels at the layout resolution.
double pixelsToTwips(double px, int dpi)
{
    // For example, 10 px at 96 dpi is 10 × 1440 / 96 = 150 twips.
    return px * kTwipsPerInch / dpi;
}

// Half-open, so that two cells sharing an edge never both hold a point.
bool halfOpenContains(const QRectF &r, const QPointF &pt)
{
    // With cells spanning 0 to 300 and 300 to 600, x = 300 falls only in the second.
    return pt.x() >= r.left() && pt.x() < r.right() && pt.y() >= r.top() && pt.y() < r.bottom();
}

} // namespace

ChartModel::ChartModel(QObject *parent) : QObject(parent) {}

ChartModel::ChartModel(const ChartDescription &desc, QObject *parent) : QObject(parent)
{
    setDescription(desc);
}

void ChartModel::setDescription(const ChartDescription &desc)
{
    m_width = desc.width;
    m_height = desc.height;
    m_cells = desc.cells;
    m_items = desc.items;
    // A single changed() follows once all four fields are replaced; the vowel overlay is left as
    // it was.
    emit changed();
}

QString ChartModel::cellText(const SymbolLabel &cell)
{
    return PhoneticCodePage::toText(cell.caption);
}

QString ChartModel::itemText(const ChartItem &item)
{
    return item.itemKind == ChartItem::Kind::Symbol ? PhoneticCodePage::toText(item.codes) : item.text;
}

ChartText::Style ChartModel::itemStyle(const ChartItem &item)
{
    // Symbols and chart-face labels use the chart face and are never bold. A fontSize of 0 falls
    // back to the face's default points.
    if (item.itemKind == ChartItem::Kind::Symbol)
        return {ChartText::Face::Chart, item.fontSize > 0 ? item.fontSize : ChartText::kChartPoints, false};
    if (item.chartFace)
        return {ChartText::Face::Chart, item.fontSize > 0 ? item.fontSize : ChartText::kChartPoints, false};
    return {ChartText::Face::Text, item.fontSize > 0 ? item.fontSize : ChartText::kTextPoints, item.bold};
}

void ChartModel::setCellColours(int i, SymbolLabel::Colours state)
{
    // An out-of-range index is ignored, and no signal is sent.
    if (i < 0 || i >= m_cells.size())
        return;
    m_cells[i].colourState = state;
    emit cellChanged(i);
}

QPointF ChartModel::origin(const QString &container) const
{
    if (container.isEmpty())
        return QPointF();
    // The first frame with that family wins. An unknown name falls back to the chart's own origin,
    // as the window does.
    for (const ChartItem &f : m_items)
        if (f.itemKind == ChartItem::Kind::Frame && f.family == container)
            return QPointF(f.left, f.top);
    return QPointF();
}

bool ChartModel::containerShown(const QString &container) const
{
    if (container.isEmpty())
        return true;
    // The frame is looked up by family with index 0, the index frames get from the description. A
    // name with no such item counts as shown.
    const ChartItem *frame = item(container);
    return !frame || frame->visible;
}

QRectF ChartModel::twipsRect(const QString &container, double left, double top, double width, double height) const
{
    return QRectF(origin(container) + QPointF(left, top), QSizeF(width, height));
}

int ChartModel::cellWidthTwips(const SymbolLabel &cell) const
{
    // Fixed cells use their stored width; auto cells are measured in the chart face at their own
    // font size.
    if (!cell.autoSize)
        return cell.width;
    const double px = ChartText::size(cellText(cell), ChartText::fontFor(ChartText::Face::Chart, cell.fontSize)).width();
    return int(std::lround(pixelsToTwips(std::ceil(px), ChartText::layoutDpiX()))) + kAutoSizePad;
}

QRectF ChartModel::cellRectTwips(int i) const
{
    if (i < 0 || i >= m_cells.size())
        return QRectF();
    const SymbolLabel &c = m_cells[i];
    return twipsRect(c.container, c.left, c.top, cellWidthTwips(c), c.height);
}

int ChartModel::cellAt(const QPointF &twips) const
{
    // Front cells are painted last, so search them first.
    for (bool behind : {false, true}) {
        // Every front cell (behind false) is searched before any cell behind, and within each
        // layer the higher index comes first.
        for (int i = int(m_cells.size()) - 1; i >= 0; --i) {
            const SymbolLabel &c = m_cells[i];
            // Hidden cells, disabled cells and cells in hidden frames are never hit.
            if (c.behind != behind || !c.visible || !c.enabled || !containerShown(c.container))
                continue;
            if (halfOpenContains(cellRectTwips(i), twips))
                return i;
        }
    }
    return -1;
}

ChartItem *ChartModel::item(const QString &family, int index)
{
    // The search is shared with the const overload. The pointer difference from constData() gives
    // the element's position.
    const ChartItem *found = std::as_const(*this).item(family, index);
    if (!found)
        return nullptr;
    // Through the non-const index, so the items are copied before they are
    // written to: the description they came from is shared.
    return &m_items[found - m_items.constData()];
}

const ChartItem *ChartModel::item(const QString &family, int index) const
{
    // If a family and index repeat, the first match wins.
    for (const ChartItem &item : m_items)
        if (item.family == family && item.index == index)
            return &item;
    return nullptr;
}

QList<ChartItem *> ChartModel::family(const QString &family)
{
    QList<ChartItem *> out;
    // Iterating without const detaches shared data, so the pointers refer to this model's own
    // copy.
    for (ChartItem &item : m_items)
        if (item.family == family)
            out << &item;
    return out;
}

void ChartModel::setFamilyVisible(const QString &familyText, bool visible)
{
    for (ChartItem *item : family(familyText))
        item->visible = visible;
    // changed() is emitted even when no item has that family.
    emit changed();
}

QRectF ChartModel::itemRectTwips(const ChartItem &item) const
{
    if (item.itemKind == ChartItem::Kind::Line) {
        const QPointF o = origin(item.container);
        // Normalized so that a line drawn leftwards or upwards still yields a rectangle of
        // positive size.
        return QRectF(o + QPointF(item.left, item.top), o + QPointF(item.X2, item.Y2)).normalized();
    }
    QRectF r = twipsRect(item.container, item.left, item.top, item.width, item.height);
    // Only a dimension of zero or less is measured; a box with both sizes set is returned as
    // stored.
    if (item.width > 0 && item.height > 0)
        return r;
    // Sized to the text, with a pixel's room either side of it at design size.
    const ChartText::Style style = itemStyle(item);
    const QSizeF sizeItem = ChartText::size(itemText(item), ChartText::fontFor(style.face, style.points, style.bold));
    if (item.width <= 0)
        r.setWidth(pixelsToTwips(std::ceil(sizeItem.width()) + 2, ChartText::layoutDpiX()));
    if (item.height <= 0)
        r.setHeight(pixelsToTwips(std::ceil(sizeItem.height()), ChartText::layoutDpiY()));
    return r;
}

void ChartModel::showMarkOver(const QString &markText, int cell)
{
    // The mark is looked up with index 0.
    ChartItem *mark = item(markText);
    if (!mark || cell < 0 || cell >= m_cells.size())
        return;
    const SymbolLabel &c = m_cells[cell];
    mark->container = c.container;
    mark->left = c.left;
    mark->top = c.top;
    // Uses the cell's effective width, so an auto-sized cell is covered to its measured width plus
    // padding.
    mark->width = cellWidthTwips(c);
    mark->height = c.height;
    mark->visible = true;
    emit changed();
}
