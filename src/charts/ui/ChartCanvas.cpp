#include "charts/ui/ChartCanvas.h"

#include "app/basGlobals.h"
#include "charts/PhoneticCodePage.h"

#include <QApplication>
#include <QHash>
#include <QStaticText>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <unordered_map>
#include <cmath>

namespace {

constexpr double kTextPoints = 8.25; // the window's text font
constexpr double kChartPoints = 12.0;
constexpr int kAutoSizePad = 60;     // twips of room beside an auto-sized caption

// A font and its cache key, made once per face, size, weight and width.
struct FontEntry {
    QFont font;
    QString key;
};

enum class Face { Chart, Text, Mark };

const FontEntry &Font(Face face, double points, bool bold = false, int stretch = 100)
{
    // Node-based, so entries stay where they are: the text cache keys on their address.
    static std::unordered_map<quint64, FontEntry> fonts;
    const quint64 id = (quint64(face) << 48) | (quint64(std::lround(points * 100)) << 16) | (quint64(bold) << 8)
        | quint64(stretch);
    auto it = fonts.find(id);
    if (it == fonts.end()) {
        QFont f = QApplication::font();
        if (face == Face::Chart)
            f.setFamilies({QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")});
        else if (face == Face::Mark)
            f.setFamilies({QStringLiteral("DejaVu Sans")});
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setStretch(stretch);
        it = fonts.emplace(id, FontEntry{f, f.key()}).first;
    }
    return it->second;
}

struct ShapeKey {
    const FontEntry *font;
    int wrapWidth;
    QString text;
    bool operator==(const ShapeKey &o) const { return font == o.font && wrapWidth == o.wrapWidth && text == o.text; }
};

size_t qHash(const ShapeKey &k, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(k.font), k.wrapWidth, k.text);
}

// Laid-out text, kept for the whole run: every chart draws the same few
// hundred strings each time it opens, and shaping them is the costly part.
const QStaticText &Shaped(const QString &text, const FontEntry &font, double wrapWidth = -1)
{
    static QHash<ShapeKey, QStaticText> cache;
    const ShapeKey key{&font, int(std::lround(wrapWidth)), text};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 4000)
            cache.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.setTextWidth(wrapWidth);
        st.prepare(QTransform(), font.font);
        it = cache.insert(key, st);
    }
    return *it;
}

QSizeF TextSize(const QString &text, const FontEntry &font, double wrapWidth = -1)
{
    return Shaped(text, font, wrapWidth).size();
}

// Draws the text in the box with the alignment given; it may overflow the box.
void DrawText(QPainter &p, const FontEntry &font, const QRectF &r, int align, const QString &text,
              double wrapWidth = -1)
{
    const QStaticText &st = Shaped(text, font, wrapWidth);
    const QSizeF size = st.size();
    double x = r.left();
    if (align & Qt::AlignHCenter)
        x += (r.width() - size.width()) / 2;
    double y = r.top();
    if (align & Qt::AlignVCenter)
        y += (r.height() - size.height()) / 2;
    p.setFont(font.font);
    p.drawStaticText(QPointF(x, y), st);
}

const FontEntry &ItemFont(const ChartItem &item, int stretch = 100)
{
    if (item.ItemKind == ChartItem::Kind::Symbol)
        return Font(Face::Chart, item.FontSize > 0 ? item.FontSize : kChartPoints, false, stretch);
    return Font(Face::Text, item.FontSize > 0 ? item.FontSize : kTextPoints, item.Bold, stretch);
}

QString ItemText(const ChartItem &item)
{
    return item.ItemKind == ChartItem::Kind::Symbol ? PhoneticCodePage::ToText(item.Codes) : item.Text;
}

} // namespace

ChartCanvas::ChartCanvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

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
    return Font(Face::Chart, dPoints).font;
}

QFont ChartCanvas::TextFont(double dPoints, bool bBold)
{
    return Font(Face::Text, dPoints, bBold).font;
}

QString ChartCanvas::CellText(const SymbolLabel &cell)
{
    return PhoneticCodePage::ToText(cell.Caption);
}

void ChartCanvas::SetCellColours(int i, SymbolLabel::Colours state)
{
    if (i < 0 || i >= m_cells.size())
        return;
    m_cells[i].ColourState = state;
    update(CellRect(i));
}

QPoint ChartCanvas::Origin(const QString &sContainer) const
{
    if (sContainer.isEmpty())
        return QPoint();
    for (const ChartItem &f : m_items)
        if (f.ItemKind == ChartItem::Kind::Frame && f.Family == sContainer)
            return QPoint(f.Left, f.Top);
    return QPoint();
}

QRect ChartCanvas::TwipsRect(const QString &sContainer, int left, int top, int width, int height) const
{
    const QPoint o = Origin(sContainer);
    const int x = TwipsToPixelsX(o.x() + left);
    const int y = TwipsToPixelsY(o.y() + top);
    return QRect(x, y, TwipsToPixelsX(o.x() + left + width) - x, TwipsToPixelsY(o.y() + top + height) - y);
}

int ChartCanvas::CellWidthTwips(const SymbolLabel &cell) const
{
    if (!cell.AutoSize)
        return cell.Width;
    const double px = TextSize(CellText(cell), Font(Face::Chart, cell.FontSize)).width();
    return int(PixelsToTwipsX(int(std::ceil(px)))) + kAutoSizePad;
}

QRect ChartCanvas::CellRect(int i) const
{
    if (i < 0 || i >= m_cells.size())
        return QRect();
    const SymbolLabel &c = m_cells[i];
    return TwipsRect(c.Container, c.Left, c.Top, CellWidthTwips(c), c.Height);
}

int ChartCanvas::CellAt(const QPoint &pt) const
{
    // Front cells are painted last, so search them first.
    for (bool behind : {false, true}) {
        for (int i = int(m_cells.size()) - 1; i >= 0; --i) {
            const SymbolLabel &c = m_cells[i];
            if (c.Behind != behind || !c.Visible || !c.Enabled)
                continue;
            if (!c.Container.isEmpty()) {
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
    const QSizeF size = TextSize(ItemText(item), ItemFont(item));
    QRect r = TwipsRect(item.Container, item.Left, item.Top, item.Width, item.Height);
    if (item.Width <= 0)
        r.setWidth(int(std::ceil(size.width())) + 2);
    if (item.Height <= 0)
        r.setHeight(int(std::ceil(size.height())));
    return r;
}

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
    if (!c.Enabled)
        fore = palette().color(QPalette::Disabled, QPalette::WindowText);
    p.fillRect(r, back);
    p.setPen(fore);
    const int align = (c.Centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    DrawText(p, Font(Face::Chart, c.FontSize), r, align, CellText(c));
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
        const double off = (item.LineWidth - 1) / 2.0 + 0.5;
        const QPointF a(TwipsToPixelsX(o.x() + item.Left) + off, TwipsToPixelsY(o.y() + item.Top) + off);
        const QPointF b(TwipsToPixelsX(o.x() + item.X2) + off, TwipsToPixelsY(o.y() + item.Y2) + off);
        p.setRenderHint(QPainter::Antialiasing, a.x() != b.x() && a.y() != b.y());
        p.drawLine(a, b);
        p.setRenderHint(QPainter::Antialiasing, false);
        break;
    }
    case ChartItem::Kind::Box:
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
        const FontEntry &f = Font(Face::Text, kTextPoints, true);
        const QSize text = TextSize(item.Text, f).toSize();
        const QRect border = r.adjusted(0, text.height() / 2, -1, -1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(border);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(border.translated(1, 1));
        const QRect caption(QPoint(r.left() + 6, r.top()), text);
        p.fillRect(caption, palette().color(QPalette::Button));
        p.setPen(ink);
        DrawText(p, f, caption, Qt::AlignLeft | Qt::AlignTop, item.Text);
        break;
    }
    case ChartItem::Kind::Mark: {
        p.fillRect(r, item.BackColor);
        // The face must fit the cell it covers.
        const double cellPoints = r.height() * 72.0 / std::max(1, logicalDpiY());
        p.setPen(Qt::black);
        DrawText(p, Font(Face::Mark, std::min(item.FontSize, std::floor(cellPoints))), r, Qt::AlignCenter, item.Text);
        break;
    }
    case ChartItem::Kind::Label:
    case ChartItem::Kind::Symbol: {
        const bool symbol = item.ItemKind == ChartItem::Kind::Symbol;
        const QString text = ItemText(item);
        p.setPen(ink);
        int align = item.Centered ? Qt::AlignHCenter : Qt::AlignLeft;
        align |= symbol ? Qt::AlignVCenter : Qt::AlignTop;
        if (item.WordWrap) {
            // The text must fit its box: a little narrower, then smaller.
            const double base = item.FontSize > 0 ? item.FontSize : kTextPoints;
            for (double pt = base; pt >= 6.0; pt -= 0.25) {
                for (int stretch = 100; stretch >= 80; stretch -= 5) {
                    const FontEntry &f = Font(Face::Text, pt, item.Bold, stretch);
                    if (TextSize(text, f, r.width()).height() <= r.height() || (pt - 0.25 < 6.0 && stretch == 80)) {
                        DrawText(p, f, r, align, text, r.width());
                        return;
                    }
                }
            }
            break;
        }
        // A fixed-width label whose text is too wide is narrowed to fit
        // rather than running into its neighbour.
        const double need = TextSize(text, ItemFont(item)).width();
        const int stretch = item.Width > 0 && need > r.width() ? std::max(50, int(100.0 * r.width() / need)) : 100;
        DrawText(p, ItemFont(item, stretch), r, align, text);
        break;
    }
    }
}

void ChartCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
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
    for (const ChartItem &item : m_items)
        if (item.ItemKind == ChartItem::Kind::Frame && item.Visible)
            PaintItem(p, item);
    paintCells(true);
    for (const ChartItem &item : m_items)
        if (item.ItemKind != ChartItem::Kind::Frame && item.ItemKind != ChartItem::Kind::Mark && item.Visible
            && containerShown(item.Container))
            PaintItem(p, item);
    paintCells(false);
    for (const ChartItem &item : m_items)
        if (item.ItemKind == ChartItem::Kind::Mark && item.Visible && containerShown(item.Container))
            PaintItem(p, item);
}

void ChartCanvas::mousePressEvent(QMouseEvent *e)
{
    m_afterDoubleClick = false;
    m_pressedCell = CellAt(e->position().toPoint());
    if (m_pressedCell >= 0)
        emit CellPressed(m_pressedCell, e->button(), e->modifiers());
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    const int pressed = m_pressedCell;
    m_pressedCell = -1;
    // The release that ends a double click is no click of its own.
    if (m_afterDoubleClick) {
        m_afterDoubleClick = false;
        return;
    }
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
    emit MouseOverCell(CellAt(e->position().toPoint()));
}
