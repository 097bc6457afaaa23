#include "charts/ChartModel.h"

#include "charts/PhoneticCodePage.h"

#include <cmath>
#include <utility>

namespace {

constexpr int kAutoSizePad = 60; // twips of room beside an auto-sized caption
constexpr double kTwipsPerInch = 1440.0;

// Measured text is in pixels at the layout resolution.
double PixelsToTwips(double px, int dpi)
{
    return px * kTwipsPerInch / dpi;
}

// Half-open, so that two cells sharing an edge never both hold a point.
bool HalfOpenContains(const QRectF &r, const QPointF &pt)
{
    return pt.x() >= r.left() && pt.x() < r.right() && pt.y() >= r.top() && pt.y() < r.bottom();
}

} // namespace

ChartModel::ChartModel(QObject *parent) : QObject(parent) {}

ChartModel::ChartModel(const ChartDescription &desc, QObject *parent) : QObject(parent)
{
    SetDescription(desc);
}

void ChartModel::SetDescription(const ChartDescription &desc)
{
    m_width = desc.Width;
    m_height = desc.Height;
    m_cells = desc.Cells;
    m_items = desc.Items;
    emit Changed();
}

QString ChartModel::CellText(const SymbolLabel &cell)
{
    return PhoneticCodePage::ToText(cell.Caption);
}

QString ChartModel::ItemText(const ChartItem &item)
{
    return item.ItemKind == ChartItem::Kind::Symbol ? PhoneticCodePage::ToText(item.Codes) : item.Text;
}

ChartText::Style ChartModel::ItemStyle(const ChartItem &item)
{
    if (item.ItemKind == ChartItem::Kind::Symbol)
        return {ChartText::Face::Chart, item.FontSize > 0 ? item.FontSize : ChartText::kChartPoints, false};
    if (item.ChartFace)
        return {ChartText::Face::Chart, item.FontSize > 0 ? item.FontSize : ChartText::kChartPoints, false};
    return {ChartText::Face::Text, item.FontSize > 0 ? item.FontSize : ChartText::kTextPoints, item.Bold};
}

void ChartModel::SetCellColours(int i, SymbolLabel::Colours state)
{
    if (i < 0 || i >= m_cells.size())
        return;
    m_cells[i].ColourState = state;
    emit CellChanged(i);
}

QPointF ChartModel::Origin(const QString &sContainer) const
{
    if (sContainer.isEmpty())
        return QPointF();
    for (const ChartItem &f : m_items)
        if (f.ItemKind == ChartItem::Kind::Frame && f.Family == sContainer)
            return QPointF(f.Left, f.Top);
    return QPointF();
}

bool ChartModel::ContainerShown(const QString &sContainer) const
{
    if (sContainer.isEmpty())
        return true;
    const ChartItem *frame = Item(sContainer);
    return !frame || frame->Visible;
}

QRectF ChartModel::TwipsRect(const QString &sContainer, double left, double top, double width, double height) const
{
    return QRectF(Origin(sContainer) + QPointF(left, top), QSizeF(width, height));
}

int ChartModel::CellWidthTwips(const SymbolLabel &cell) const
{
    if (!cell.AutoSize)
        return cell.Width;
    const double px = ChartText::Size(CellText(cell), ChartText::FontFor(ChartText::Face::Chart, cell.FontSize)).width();
    return int(std::lround(PixelsToTwips(std::ceil(px), ChartText::LayoutDpiX()))) + kAutoSizePad;
}

QRectF ChartModel::CellRectTwips(int i) const
{
    if (i < 0 || i >= m_cells.size())
        return QRectF();
    const SymbolLabel &c = m_cells[i];
    return TwipsRect(c.Container, c.Left, c.Top, CellWidthTwips(c), c.Height);
}

int ChartModel::CellAt(const QPointF &twips) const
{
    // Front cells are painted last, so search them first.
    for (bool behind : {false, true}) {
        for (int i = int(m_cells.size()) - 1; i >= 0; --i) {
            const SymbolLabel &c = m_cells[i];
            if (c.Behind != behind || !c.Visible || !c.Enabled || !ContainerShown(c.Container))
                continue;
            if (HalfOpenContains(CellRectTwips(i), twips))
                return i;
        }
    }
    return -1;
}

ChartItem *ChartModel::Item(const QString &sFamily, int iIndex)
{
    const ChartItem *found = std::as_const(*this).Item(sFamily, iIndex);
    if (!found)
        return nullptr;
    // Through the non-const index, so the items are copied before they are
    // written to: the description they came from is shared.
    return &m_items[found - m_items.constData()];
}

const ChartItem *ChartModel::Item(const QString &sFamily, int iIndex) const
{
    for (const ChartItem &item : m_items)
        if (item.Family == sFamily && item.Index == iIndex)
            return &item;
    return nullptr;
}

QList<ChartItem *> ChartModel::Family(const QString &sFamily)
{
    QList<ChartItem *> out;
    for (ChartItem &item : m_items)
        if (item.Family == sFamily)
            out << &item;
    return out;
}

void ChartModel::SetFamilyVisible(const QString &sFamily, bool bVisible)
{
    for (ChartItem *item : Family(sFamily))
        item->Visible = bVisible;
    emit Changed();
}

QRectF ChartModel::ItemRectTwips(const ChartItem &item) const
{
    if (item.ItemKind == ChartItem::Kind::Line) {
        const QPointF o = Origin(item.Container);
        return QRectF(o + QPointF(item.Left, item.Top), o + QPointF(item.X2, item.Y2)).normalized();
    }
    QRectF r = TwipsRect(item.Container, item.Left, item.Top, item.Width, item.Height);
    if (item.Width > 0 && item.Height > 0)
        return r;
    // Sized to the text, with a pixel's room either side of it at design size.
    const ChartText::Style style = ItemStyle(item);
    const QSizeF size = ChartText::Size(ItemText(item), ChartText::FontFor(style.face, style.points, style.bold));
    if (item.Width <= 0)
        r.setWidth(PixelsToTwips(std::ceil(size.width()) + 2, ChartText::LayoutDpiX()));
    if (item.Height <= 0)
        r.setHeight(PixelsToTwips(std::ceil(size.height()), ChartText::LayoutDpiY()));
    return r;
}

void ChartModel::ShowMarkOver(const QString &sMark, int iCell)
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
    emit Changed();
}
