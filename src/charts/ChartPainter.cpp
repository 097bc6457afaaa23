#include "charts/ChartPainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;
constexpr double kSmallestWrappedPoints = 6.0;
constexpr int kFrameCaptionIndent = 6; // design pixels from the frame's left edge

// A border of the given thickness just inside the rectangle.
void Outline(QPainter &p, const QRect &r, int thickness, const QColor &colour)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), thickness), colour);
    p.fillRect(QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness), colour);
    p.fillRect(QRect(r.left(), r.top(), thickness, r.height()), colour);
    p.fillRect(QRect(r.right() - thickness + 1, r.top(), thickness, r.height()), colour);
}

} // namespace

ChartMapping ChartMapping::Scaled(double factor, double twipsPerPixelX, double twipsPerPixelY, QPoint origin)
{
    ChartMapping m;
    m.X = factor / twipsPerPixelX;
    m.Y = factor / twipsPerPixelY;
    m.Origin = origin;
    return m;
}

QRect ChartMapping::ToDevice(const QRectF &twips) const
{
    const QPoint a = ToDevice(twips.topLeft());
    const QPoint b = ToDevice(twips.bottomRight());
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

QPoint ChartMapping::ToDevice(const QPointF &twips) const
{
    return Origin + QPoint(int(std::lround(twips.x() * X)), int(std::lround(twips.y() * Y)));
}

QPointF ChartMapping::ToTwips(const QPointF &device) const
{
    return QPointF((device.x() - Origin.x()) / X, (device.y() - Origin.y()) / Y);
}

int ChartMapping::Thickness(double designPixels) const
{
    return std::max(1, int(std::lround(designPixels * Factor())));
}

ChartPainter::ChartPainter(const ChartModel &model, const ChartMapping &mapping, const QPalette &palette)
    : m_model(model), m_map(mapping), m_palette(palette),
      m_fontScale(mapping.Y * kTwipsPerInch / ChartText::LayoutDpiY())
{
}

QRect ChartPainter::ChartRect() const
{
    return m_map.ToDevice(QRectF(0, 0, m_model.DesignWidth(), m_model.DesignHeight()));
}

QRect ChartPainter::CellRect(int i) const
{
    if (i < 0 || i >= m_model.CellCount())
        return QRect();
    return m_map.ToDevice(m_model.CellRectTwips(i));
}

QRect ChartPainter::ItemRect(const ChartItem &item) const
{
    return m_map.ToDevice(m_model.ItemRectTwips(item));
}

const ChartText::Font &ChartPainter::Font(ChartText::Face face, double designPoints, bool bold, int stretch) const
{
    return ChartText::FontFor(face, designPoints * m_fontScale, bold, stretch);
}

void ChartPainter::DrawText(QPainter &p, const ChartText::Font &font, const QRectF &r, int align,
                            const QString &text, double wrapWidth) const
{
    // The box is only for alignment: the text may overflow it.
    const QStaticText &shaped = ChartText::Shaped(text, font, wrapWidth);
    const QSizeF size = shaped.size();
    double x = r.left();
    if (align & Qt::AlignHCenter)
        x += (r.width() - size.width()) / 2;
    double y = r.top();
    if (align & Qt::AlignVCenter)
        y += (r.height() - size.height()) / 2;
    const int layoutDpi = ChartText::LayoutDpiY();
    const int deviceDpi = p.device() ? p.device()->logicalDpiY() : layoutDpi;
    if (deviceDpi == layoutDpi) {
        p.setFont(font.font);
        p.drawStaticText(QPointF(x, y), shaped);
        return;
    }
    // A printer counts points at its own resolution: the same pixels take
    // other points there, and the cached layout would be redone (and spoilt
    // for the screen) on every draw.
    QFont f = font.font;
    f.setPointSizeF(f.pointSizeF() * layoutDpi / deviceDpi);
    QStaticText own(text);
    own.setTextFormat(Qt::PlainText);
    own.setTextWidth(wrapWidth);
    p.setFont(f);
    p.drawStaticText(QPointF(x, y), own);
}

void ChartPainter::PaintCell(QPainter &p, int i) const
{
    const SymbolLabel &c = m_model.Cell(i);
    QColor back, fore;
    switch (c.ColourState) {
    case SymbolLabel::Colours::Selected:
        back = m_palette.color(QPalette::Highlight);
        fore = m_palette.color(QPalette::HighlightedText);
        break;
    case SymbolLabel::Colours::Custom:
        back = c.BackColor;
        fore = c.ForeColor;
        break;
    case SymbolLabel::Colours::Normal:
        back = m_palette.color(QPalette::Button);
        fore = m_palette.color(QPalette::ButtonText);
        break;
    }
    if (!c.Enabled)
        fore = m_palette.color(QPalette::Disabled, QPalette::WindowText);
    const QRect r = CellRect(i);
    p.fillRect(r, back);
    p.setPen(fore);
    const int align = (c.Centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    DrawText(p, Font(ChartText::Face::Chart, c.FontSize), r, align, ChartModel::CellText(c));
}

void ChartPainter::PaintItem(QPainter &p, const ChartItem &item) const
{
    const QColor ink = m_palette.color(QPalette::WindowText);
    const QRect r = ItemRect(item);
    switch (item.ItemKind) {
    case ChartItem::Kind::Line: {
        const QPointF o = m_model.Origin(item.Container);
        // Thick lines grow to the right and downwards from their position.
        const int width = m_map.Thickness(item.LineWidth);
        p.setPen(QPen(ink, width, Qt::SolidLine, Qt::FlatCap));
        const double off = (width - 1) / 2.0 + 0.5;
        const QPointF a = QPointF(m_map.ToDevice(o + QPointF(item.Left, item.Top))) + QPointF(off, off);
        const QPointF b = QPointF(m_map.ToDevice(o + QPointF(item.X2, item.Y2))) + QPointF(off, off);
        p.setRenderHint(QPainter::Antialiasing, a.x() != b.x() && a.y() != b.y());
        p.drawLine(a, b);
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
    }
    case ChartItem::Kind::Box:
        p.fillRect(r, m_palette.color(QPalette::Disabled, QPalette::WindowText));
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
        if (item.TabPage)
            break; // the window's tab bar stands for it
        const ChartText::Font &f = Font(ChartText::Face::Text, ChartText::kTextPoints, true);
        const QSize text = ChartText::Size(item.Text, f).toSize();
        // A sunken border from the middle of the caption down, the caption on the background.
        const int line = m_map.Thickness(1);
        const QRect border(r.left(), r.top() + text.height() / 2, r.width(), r.height() - text.height() / 2);
        Outline(p, border, line, m_palette.color(QPalette::Mid));
        Outline(p, border.translated(line, line), line, m_palette.color(QPalette::Light));
        const QRect caption(QPoint(r.left() + int(std::lround(kFrameCaptionIndent * m_map.Factor())), r.top()), text);
        p.fillRect(caption, m_palette.color(QPalette::Button));
        p.setPen(ink);
        DrawText(p, f, caption, Qt::AlignLeft | Qt::AlignTop, item.Text);
        break;
    }
    case ChartItem::Kind::Mark: {
        p.fillRect(r, item.BackColor);
        // The face must fit the cell it covers.
        const double cellPoints = m_model.ItemRectTwips(item).height() / kTwipsPerPoint;
        p.setPen(Qt::black);
        DrawText(p, Font(ChartText::Face::Mark, std::min(item.FontSize, std::floor(cellPoints))), r, Qt::AlignCenter,
                 item.Text);
        break;
    }
    case ChartItem::Kind::Label:
    case ChartItem::Kind::Symbol: {
        const ChartText::Style style = ChartModel::ItemStyle(item);
        const QString text = ChartModel::ItemText(item);
        p.setPen(ink);
        int align = item.Centered ? Qt::AlignHCenter : Qt::AlignLeft;
        align |= style.face == ChartText::Face::Chart ? Qt::AlignVCenter : Qt::AlignTop;
        if (item.WordWrap) {
            // The text must fit its box: a little narrower, then smaller.
            const double base = item.FontSize > 0 ? item.FontSize : ChartText::kTextPoints;
            for (double pt = base; pt >= kSmallestWrappedPoints; pt -= 0.25) {
                for (int stretch = 100; stretch >= 80; stretch -= 5) {
                    const ChartText::Font &f = Font(ChartText::Face::Text, pt, item.Bold, stretch);
                    const bool last = pt - 0.25 < kSmallestWrappedPoints && stretch == 80;
                    if (last || ChartText::Size(text, f, r.width()).height() <= r.height()) {
                        DrawText(p, f, r, align, text, r.width());
                        return;
                    }
                }
            }
            break;
        }
        // A fixed-width label whose text is too wide is narrowed to fit
        // rather than running into its neighbour.
        const double need = ChartText::Size(text, Font(style.face, style.points, style.bold)).width();
        const int stretch = item.Width > 0 && need > r.width() ? std::max(50, int(100.0 * r.width() / need)) : 100;
        DrawText(p, Font(style.face, style.points, style.bold, stretch), r, align, text);
        break;
    }
    }
}

void ChartPainter::Paint(QPainter &p) const
{
    p.save();
    p.fillRect(ChartRect(), m_palette.color(QPalette::Button));
    auto paintCells = [&](bool behind) {
        for (int i = 0; i < m_model.CellCount(); ++i) {
            const SymbolLabel &c = m_model.Cell(i);
            if (c.Behind == behind && c.Visible && m_model.ContainerShown(c.Container))
                PaintCell(p, i);
        }
    };
    const QVector<ChartItem> &items = m_model.Items();
    for (const ChartItem &item : items)
        if (item.ItemKind == ChartItem::Kind::Frame && item.Visible)
            PaintItem(p, item);
    paintCells(true);
    for (const ChartItem &item : items)
        if (item.ItemKind != ChartItem::Kind::Frame && item.ItemKind != ChartItem::Kind::Mark && item.Visible
            && m_model.ContainerShown(item.Container))
            PaintItem(p, item);
    paintCells(false);
    for (const ChartItem &item : items)
        if (item.ItemKind == ChartItem::Kind::Mark && item.Visible && m_model.ContainerShown(item.Container))
            PaintItem(p, item);
    p.restore();
}
