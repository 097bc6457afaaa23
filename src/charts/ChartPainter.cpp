#include "charts/ChartPainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QTextOption>
#include <QGlyphRun>

#include "charts/InkFit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;
constexpr double kSmallestWrappedPoints = 6.0;
constexpr int kFrameCaptionIndent = 6; // design pixels from the frame's left edge

// A border of the given thickness just inside the rectangle.
void outline(QPainter &p, const QRect &r, int thickness, const QColor &colour)
{
    p.fillRect(QRect(r.left(), r.top(), r.width(), thickness), colour);
    p.fillRect(QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness), colour);
    p.fillRect(QRect(r.left(), r.top(), thickness, r.height()), colour);
    p.fillRect(QRect(r.right() - thickness + 1, r.top(), thickness, r.height()), colour);
}

} // namespace

ChartMapping ChartMapping::scaled(double factor, double twipsPerPixelX, double twipsPerPixelY, QPoint origin)
{
    ChartMapping m;
    m.X = factor / twipsPerPixelX;
    m.Y = factor / twipsPerPixelY;
    m.origin = origin;
    return m;
}

QRect ChartMapping::toDevice(const QRectF &twips) const
{
    const QPoint a = toDevice(twips.topLeft());
    const QPoint b = toDevice(twips.bottomRight());
    return QRect(a, QSize(b.x() - a.x(), b.y() - a.y()));
}

QPoint ChartMapping::toDevice(const QPointF &twips) const
{
    return origin + QPoint(int(std::lround(twips.x() * X)), int(std::lround(twips.y() * Y)));
}

QPointF ChartMapping::toTwips(const QPointF &device) const
{
    return QPointF((device.x() - origin.x()) / X, (device.y() - origin.y()) / Y);
}

int ChartMapping::thickness(double designPixels) const
{
    return std::max(1, int(std::lround(designPixels * factor())));
}

ChartPainter::ChartPainter(const ChartModel &model, const ChartMapping &mapping, const QPalette &palette)
    : m_model(model), m_map(mapping), m_palette(palette),
      m_textScale(mapping.Y * kTwipsPerInch / ChartText::layoutDpiY())
{
}

QRect ChartPainter::chartRect() const
{
    return m_map.toDevice(QRectF(0, 0, m_model.designWidth(), m_model.designHeight()));
}

QRect ChartPainter::cellRect(int i) const
{
    if (i < 0 || i >= m_model.cellCount())
        return QRect();
    return m_map.toDevice(m_model.cellRectTwips(i));
}

QRect ChartPainter::itemRect(const ChartItem &item) const
{
    return m_map.toDevice(m_model.itemRectTwips(item));
}

QRect ChartPainter::drawingRect() const
{
    QRectF all;
    for (int i = 0; i < m_model.cellCount(); ++i) {
        const SymbolLabel &c = m_model.cell(i);
        if (!c.visible || !m_model.containerShown(c.container))
            continue;
        const QRect r = cellRect(i);
        const ChartText::Font &f = font(ChartText::Face::Chart, c.fontSize);
        const QString text = ChartModel::cellText(c);
        const int align = (c.centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        all |= QRectF(r) | scaled(inkOf(text, f).ink()).translated(aligned(r, align, textSize(text, f)));
    }
    for (const ChartItem &item : m_model.items()) {
        if (!item.visible || !m_model.containerShown(item.container) || item.itemKind == ChartItem::Kind::Mark)
            continue;
        switch (item.itemKind) {
        case ChartItem::Kind::Line: {
            const QPointF o = m_model.origin(item.container);
            const QPoint a = m_map.toDevice(o + QPointF(item.left, item.top));
            const QPoint b = m_map.toDevice(o + QPointF(item.X2, item.Y2));
            const int w = m_map.thickness(item.lineWidth);
            all |= QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                          QPointF(std::max(a.x(), b.x()) + w, std::max(a.y(), b.y()) + w));
            break;
        }
        case ChartItem::Kind::Frame:
            if (!item.tabPage)
                all |= QRectF(itemRect(item));
            break;
        case ChartItem::Kind::Label:
        case ChartItem::Kind::Symbol:
            all |= textExtent(item);
            break;
        default:
            all |= QRectF(itemRect(item));
            break;
        }
    }
    return all.toAlignedRect();
}

const ChartText::Font &ChartPainter::font(ChartText::Face face, double designPoints, bool bold, int stretch) const
{
    return ChartText::fontFor(face, designPoints, bold, stretch);
}

QSizeF ChartPainter::textSize(const QString &text, const ChartText::Font &font, double designWrap) const
{
    return ChartText::size(text, font, designWrap) * m_textScale;
}

const InkText &ChartPainter::inkOf(const QString &text, const ChartText::Font &font) const
{
    // Marks as large as they would be drawn at this size.
    return ChartText::ink(text, font, InkText::kMarkFontPixels / m_textScale);
}

QRectF ChartPainter::scaled(const QRectF &design) const
{
    if (design.isNull())
        return design;
    return QRectF(design.topLeft() * m_textScale, design.size() * m_textScale);
}

double ChartPainter::designWidth(const ChartItem &item) const
{
    // From twips, not from the device box, whose edges round differently
    // at every size: the same text wraps and narrows the same way at all.
    return m_model.itemRectTwips(item).width() * m_map.X / m_textScale;
}

QPointF ChartPainter::aligned(const QRectF &r, int align, const QSizeF &size)
{
    // The box is only for alignment: the text may overflow it.
    QPointF at = r.topLeft();
    if (align & Qt::AlignHCenter)
        at.rx() += (r.width() - size.width()) / 2;
    if (align & Qt::AlignVCenter)
        at.ry() += (r.height() - size.height()) / 2;
    return at;
}

void ChartPainter::drawText(QPainter &p, const ChartText::Font &font, const QRectF &r, int align,
                            const QString &text, double designWrap) const
{
    // Wrapped lines are centred in the box, not only the block of them.
    const bool centred = designWrap > 0 && (align & Qt::AlignHCenter);
    drawStatic(p, font, aligned(r, align, textSize(text, font, designWrap)), text, designWrap, centred);
}

void ChartPainter::drawStatic(QPainter &p, const ChartText::Font &font, const QPointF &at, const QString &text,
                              double designWrap, bool centred) const
{
    const int layoutDpi = ChartText::layoutDpiY();
    const int deviceDpi = p.device() ? p.device()->logicalDpiY() : layoutDpi;
    // An SVG file has no word for a narrowed face, and other renderers draw
    // it at full width: the narrowing is written as a transform.
    const int stretch = font.font.stretch() > 0 ? font.font.stretch() : 100;
    const bool squeezeByTransform =
        stretch != 100 && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::SVG;
    if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster) {
        // The glyphs laid out at design size, each run's font made for this
        // size so that they are hinted for it, at their places scaled. Only
        // pixels are set so: a printer, PDF or SVG file gets text to search.
        for (const QGlyphRun &run : ChartText::laidOut(text, font, designWrap, centred).runs) {
            if (m_textScale == 1.0) {
                p.drawGlyphRun(at, run);
                continue;
            }
            QGlyphRun sized = run;
            sized.setRawFont(ChartText::atPixelSize(run.rawFont(), run.rawFont().pixelSize() * m_textScale));
            QList<QPointF> positions = run.positions();
            for (QPointF &pos : positions)
                pos *= m_textScale;
            sized.setPositions(positions);
            if (!run.boundingRect().isNull())
                sized.setBoundingRect(scaled(run.boundingRect()));
            p.drawGlyphRun(at, sized);
        }
        return;
    }
    // A printer counts points at its own resolution: the same pixels take
    // other points there; laid out anew (output is no live resize).
    QFont f = font.font;
    f.setPointSizeF(f.pointSizeF() * m_textScale * layoutDpi / deviceDpi);
    const double squeeze = squeezeByTransform ? stretch / 100.0 : 1.0;
    if (squeezeByTransform)
        f.setStretch(100);
    QStaticText own(text);
    own.setTextFormat(Qt::PlainText);
    own.setTextWidth(designWrap > 0 ? designWrap * m_textScale / squeeze : designWrap);
    if (centred && designWrap > 0)
        own.setTextOption(QTextOption(Qt::AlignHCenter));
    p.save();
    p.translate(at);
    p.scale(squeeze, 1.0);
    p.setFont(f);
    p.drawStaticText(QPointF(), own);
    p.restore();
}

const std::vector<ChartPainter::Obstacle> &ChartPainter::obstacles() const
{
    if (m_obstacles)
        return *m_obstacles;
    m_obstacles.emplace();
    for (const ChartItem &item : m_model.items()) {
        if (!item.visible || !m_model.containerShown(item.container))
            continue;
        if (item.itemKind == ChartItem::Kind::Label || item.itemKind == ChartItem::Kind::Symbol) {
            const QRectF text = textExtent(item);
            if (!text.isEmpty()) {
                m_obstacles->push_back({text, &item, QLineF(), 0, setting(item).marked});
            }
        } else if (item.itemKind == ChartItem::Kind::Line) {
            // As paintItem draws it: thick lines grow right and down.
            const QPointF o = m_model.origin(item.container);
            const QPoint a = m_map.toDevice(o + QPointF(item.left, item.top));
            const QPoint b = m_map.toDevice(o + QPointF(item.X2, item.Y2));
            const int w = m_map.thickness(item.lineWidth);
            const QRectF box(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QPointF(std::max(a.x(), b.x()) + w, std::max(a.y(), b.y()) + w));
            if (a.x() == b.x() || a.y() == b.y())
                m_obstacles->push_back({box, nullptr, QLineF(), 0});
            else
                m_obstacles->push_back({box, nullptr, QLineF(a, b), double(w)});
        } else if (item.itemKind == ChartItem::Kind::Dot) {
            m_obstacles->push_back({QRectF(itemRect(item)), nullptr, QLineF(), 0});
        }
    }
    return *m_obstacles;
}

double ChartPainter::markClear() const
{
    // A mark a pixel from the row over it reads as part of that row; half
    // a pixel more for the anti-aliased edges.
    return m_map.thickness(1) + 0.5;
}

QRectF ChartPainter::room(const QRect &r, const ChartItem *self, bool stacked, bool marked) const
{
    // Two pixels beside a column line, whose run along a letter's stem
    // would read as part of it; one above or below a row line or text,
    // where rows are tight.
    const double clearAcross = 2 * m_map.thickness(1);
    const double clearDown = m_map.thickness(1);
    double left = -InkFit::kFar, top = -InkFit::kFar, right = InkFit::kFar, bottom = InkFit::kFar;
    const QRectF cell(r);
    const QPointF mid = cell.center();
    for (const Obstacle &o : obstacles()) {
        if (o.text == self && self)
            continue;
        QRectF b = o.box;
        if (o.text && stacked) {
            // Rows of marked text share the room between them: text above
            // where it has been fitted, text below as low as it can go.
            if (b.bottom() <= mid.y()) {
                if (const TextFit *above = itemFit(*o.text, true))
                    b = above->fit.transform().mapRect(above->ink);
            } else if (b.top() >= mid.y()) {
                if (const TextFit *below = itemFit(*o.text, false))
                    b.translate(0, below->slackDown());
            }
        }
        if (!o.text && (!o.slope.isNull() || (b.width() == b.height()))) {
            // A sloping line or a dot bounds the ink beside it: the part of
            // it level with the cell, on the side of the cell's middle it lies.
            double x0 = b.left(), x1 = b.right();
            if (!o.slope.isNull()) {
                const QLineF &l = o.slope;
                const double t0 = std::clamp((cell.top() - l.y1()) / l.dy(), 0.0, 1.0);
                const double t1 = std::clamp((cell.bottom() - l.y1()) / l.dy(), 0.0, 1.0);
                if (t0 == t1)
                    continue; // not level with the cell
                x0 = std::min(l.pointAt(t0).x(), l.pointAt(t1).x());
                x1 = std::max(l.pointAt(t0).x(), l.pointAt(t1).x()) + o.width;
            } else if (b.bottom() <= cell.top() || b.top() >= cell.bottom()) {
                continue;
            }
            if (x1 <= mid.x())
                left = std::max(left, x1 + clearAcross);
            else if (x0 >= mid.x())
                right = std::min(right, x0 - clearAcross);
            continue;
        }
        const bool across = b.right() > cell.left() && b.left() < cell.right();
        const bool down = b.bottom() > cell.top() && b.top() < cell.bottom();
        // Text and row lines above and below; column lines beside.
        if (across && (o.text || b.height() < b.width())) {
            const double clear = clearDown + (self && (o.marked || marked) ? markClear() : 0.0);
            if (b.bottom() <= mid.y())
                top = std::max(top, b.bottom() + clear);
            else if (b.top() >= mid.y())
                bottom = std::min(bottom, b.top() - clear);
        } else if (down && !o.text && (b.height() > b.width() || !across)) {
            // Column lines, and row lines that stop beside the cell.
            if (b.right() <= mid.x())
                left = std::max(left, b.right() + clearAcross);
            else if (b.left() >= mid.x())
                right = std::min(right, b.left() - clearAcross);
        }
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

ChartPainter::TextFit ChartPainter::fit(const ChartText::Font &font, const QRect &r, int align, const QString &text,
                                       Qt::Orientations inside, const ChartItem *self, bool stacked) const
{
    TextFit out;
    const QRectF lines = room(r, self, stacked);
    out.at = aligned(r, align, textSize(text, font));
    const InkText ink = inkOf(text, font); // a copy: drawing adds to the cache
    out.ink = scaled(ink.ink()).translated(out.at);
    if (!InkText::hasMarks(text)) {
        // Kept off the lines beside it, and drawn hinted as ever where a
        // move is enough. Half a pixel either side for the hinting.
        const QRectF across(lines.left(), -InkFit::kFar, lines.width(), 2 * InkFit::kFar);
        out.fit = InkFit::find(scaled(ink.letters()).translated(out.at).adjusted(-0.5, 0, 0.5, 0), QRectF(), across,
                               across);
        out.room = out.markRoom = across;
        return out;
    }
    // The marks stay in their cell too, further from the text above and
    // below (a cell has its own box to keep in).
    QRectF markRoom = self ? room(r, self, stacked, true) : lines;
    if (inside & Qt::Horizontal) {
        markRoom.setLeft(std::max(markRoom.left(), double(r.left())));
        markRoom.setRight(std::min(markRoom.right(), double(r.left() + r.width())));
    }
    if (inside & Qt::Vertical) {
        markRoom.setTop(std::max(markRoom.top(), double(r.top())));
        markRoom.setBottom(std::min(markRoom.bottom(), double(r.top() + r.height())));
    }
    out.marks = scaled(ink.marks()).translated(out.at);
    out.room = lines;
    out.markRoom = markRoom;
    out.fit = InkFit::find(out.ink, out.marks, lines, markRoom);
    return out;
}

const ChartPainter::TextFit *ChartPainter::itemFit(const ChartItem &item, bool stacked) const
{
    const TextSetting &set = setting(item);
    if (set.wrapped || (item.itemKind != ChartItem::Kind::Symbol && !set.chartFace) || !set.marked)
        return nullptr; // never moved up or down
    auto &cache = stacked ? m_stackedFits : m_plainFits;
    auto found = cache.find(&item);
    if (found != cache.end())
        return found->second ? &*found->second : nullptr;
    cache[&item] = std::nullopt; // a text met again while it is being fitted stays where it is set
    const TextFit fitItem = fit(set.font, itemRect(item), set.align, set.text,
                            (item.width > 0 ? Qt::Horizontal : Qt::Orientations())
                                | (item.height > 0 ? Qt::Vertical : Qt::Orientations()),
                            &item, stacked);
    return &*(cache[&item] = fitItem);
}

void ChartPainter::drawFitted(QPainter &p, const ChartText::Font &font, const QRect &r, int align,
                              const QString &text, Qt::Orientations inside, const ChartItem *self) const
{
    const bool pdf = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
    const TextFit *cached = self ? itemFit(*self, true) : nullptr;
    const TextFit fitted = cached ? *cached : fit(font, r, align, text, inside, self, true);
    const QPointF at = fitted.at;
    const InkFit &fitItem = fitted.fit;
    const InkText ink = inkOf(text, font);
    if (!InkText::hasMarks(text) && !fitItem.scaled() && !pdf) {
        drawStatic(p, font, at + fitItem.shift(), text);
        return;
    }
    const QColor colour = p.pen().color();
    p.save();
    if (pdf) {
        // Outlines are no text to a PDF reader: the text itself goes under
        // them, unseen, to be found, searched and copied. A character at a
        // time, as a glyph made of several (a contour tone, a tie over two
        // letters) has no text of its own in a PDF.
        QFont f = font.font;
        f.setPointSizeF(f.pointSizeF() * m_textScale * ChartText::layoutDpiY() / p.device()->logicalDpiY());
        const QFontMetricsF metrics(f, p.device());
        p.save();
        p.setTransform(fitItem.transform(), true);
        p.setPen(Qt::transparent);
        p.setFont(f);
        QString before;
        for (char32_t c : text.toUcs4()) {
            const QString one = QString::fromUcs4(&c, 1);
            p.drawText(at + QPointF(metrics.horizontalAdvance(before), metrics.ascent()), one);
            before += one;
        }
        p.restore();
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    // Glyphs that overlap (a contour tone's strokes) are filled whole, not
    // hollowed where they cross.
    const QTransform design(m_textScale, 0, 0, m_textScale, at.x(), at.y());
    QPainterPath outline = (design * fitItem.transform()).map(ink.path());
    outline.setFillRule(Qt::WindingFill);
    p.fillPath(outline, colour);
    p.restore();
}

const ChartText::Font &ChartPainter::wrappedFont(const ChartItem &item, const QString &text) const
{
    // The text must fit its box: a little narrower, then smaller. A word
    // cannot be broken, so each must fit the width on its own. Found at
    // design size, where the box is the same at every scale.
    const double width = designWidth(item);
    const double height = m_model.itemRectTwips(item).height() * m_map.Y / m_textScale;
    // Clear of the lines beside it: four design pixels.
    const double room = width - 4 * ChartMapping::kDesignTwipsPerPixel * ChartText::layoutDpiX() / kTwipsPerInch;
    const double largest = item.fontSize > 0 ? item.fontSize : ChartText::kTextPoints;
    struct Key {
        QString text;
        int width, height, points; // 64ths
        bool bold;
        bool operator==(const Key &o) const
        {
            return width == o.width && height == o.height && points == o.points && bold == o.bold && text == o.text;
        }
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return qHashMulti(0, k.text, k.width, k.height, k.points, k.bold); }
    };
    // Points and stretch, found once for each label and box.
    static std::unordered_map<Key, std::pair<double, int>, KeyHash> chosen;
    const Key key{text, int(std::lround(width * 64)), int(std::lround(height * 64)), int(std::lround(largest * 64)),
                  item.bold};
    if (const auto it = chosen.find(key); it != chosen.end())
        return font(ChartText::Face::Text, it->second.first, item.bold, it->second.second);

    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto fits = [&](const ChartText::Font &f) {
        if (ChartText::size(text, f, width).height() > height)
            return false;
        return std::all_of(words.begin(), words.end(),
                           [&](const QString &w) { return ChartText::size(w, f).width() <= room; });
    };
    const auto choose = [&]() -> std::pair<double, int> {
        for (double pt = largest;; pt -= 0.25) {
            for (int stretch = 100; stretch >= 80; stretch -= 5)
                if (fits(font(ChartText::Face::Text, pt, item.bold, stretch)))
                    return {pt, stretch};
            if (pt - 0.25 < kSmallestWrappedPoints)
                return {pt, 80}; // the smallest, though it overflows
        }
    };
    const auto [points, stretch] = chosen[key] = choose();
    return font(ChartText::Face::Text, points, item.bold, stretch);
}

const ChartPainter::TextSetting &ChartPainter::setting(const ChartItem &item) const
{
    if (const auto found = m_settings.find(&item); found != m_settings.end())
        return found->second;
    TextSetting &set = m_settings[&item];
    const ChartText::Style style = ChartModel::itemStyle(item);
    set.text = ChartModel::itemText(item);
    set.marked = InkText::hasMarks(set.text);
    set.chartFace = style.face == ChartText::Face::Chart;
    set.align = (item.centered ? Qt::AlignHCenter : Qt::AlignLeft) | (set.chartFace ? Qt::AlignVCenter : Qt::AlignTop);
    set.wrapped = item.wordWrap;
    if (set.wrapped) {
        set.font = wrappedFont(item, set.text);
        return set;
    }
    // A fixed-width label whose text is too wide is narrowed to fit
    // rather than running into its neighbour.
    const double need = ChartText::size(set.text, font(style.face, style.points, style.bold)).width();
    const double room = designWidth(item);
    const int stretch = item.width > 0 && need > room ? std::max(50, int(100.0 * room / need)) : 100;
    set.font = font(style.face, style.points, style.bold, stretch);
    return set;
}

QRectF ChartPainter::textExtent(const ChartItem &item) const
{
    const TextSetting &set = setting(item);
    const QRect r = itemRect(item);
    if (set.wrapped)
        return QRectF(r.topLeft(), textSize(set.text, set.font, designWidth(item)));
    if (!set.chartFace) // its lines, as near as plain text needs
        return QRectF(aligned(r, set.align, textSize(set.text, set.font)), textSize(set.text, set.font));
    return scaled(inkOf(set.text, set.font).ink()).translated(aligned(r, set.align, textSize(set.text, set.font)));
}

void ChartPainter::paintCellBox(QPainter &p, int i) const
{
    const SymbolLabel &c = m_model.cell(i);
    QColor back;
    switch (c.colourState) {
    case SymbolLabel::Colours::Selected:
        back = m_palette.color(QPalette::Highlight);
        break;
    case SymbolLabel::Colours::Custom:
        back = c.backColor;
        break;
    case SymbolLabel::Colours::Normal:
        back = m_palette.color(QPalette::Button);
        break;
    }
    QRect box = cellRect(i);
    if (c.colourState != SymbolLabel::Colours::Normal) {
        // The whole symbol on its colour: a hook, serif or descender that
        // overhangs the cell would all but vanish on the paper in the
        // colour drawn for this one.
        const int align = (c.centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        const TextFit f = fit(font(ChartText::Face::Chart, c.fontSize), box, align, ChartModel::cellText(c),
                              Qt::Horizontal | Qt::Vertical, nullptr, true);
        const int pad = m_map.thickness(1);
        if (!f.ink.isEmpty())
            box |= f.fit.transform().mapRect(f.ink).toAlignedRect().adjusted(-pad, -pad, pad, pad);
    }
    p.fillRect(box, back);
}

void ChartPainter::paintCellText(QPainter &p, int i) const
{
    const SymbolLabel &c = m_model.cell(i);
    QColor fore;
    switch (c.colourState) {
    case SymbolLabel::Colours::Selected:
        fore = m_palette.color(QPalette::HighlightedText);
        break;
    case SymbolLabel::Colours::Custom:
        fore = c.foreColor;
        break;
    case SymbolLabel::Colours::Normal:
        fore = m_palette.color(QPalette::ButtonText);
        break;
    }
    if (!c.enabled || (!c.hasSample && c.colourState != SymbolLabel::Colours::Selected))
        fore = m_palette.color(QPalette::Disabled, QPalette::WindowText);
    p.setPen(fore);
    const int align = (c.centered ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    drawFitted(p, font(ChartText::Face::Chart, c.fontSize), cellRect(i), align, ChartModel::cellText(c),
               Qt::Horizontal | Qt::Vertical);
}

void ChartPainter::paintItem(QPainter &p, const ChartItem &item) const
{
    const QColor ink = m_palette.color(QPalette::WindowText);
    const QRect r = itemRect(item);
    switch (item.itemKind) {
    case ChartItem::Kind::Line: {
        const QPointF o = m_model.origin(item.container);
        // Thick lines grow to the right and downwards from their position.
        const int width = m_map.thickness(item.lineWidth);
        p.setPen(QPen(ink, width, Qt::SolidLine, Qt::FlatCap));
        const double off = (width - 1) / 2.0 + 0.5;
        const QPointF a = QPointF(m_map.toDevice(o + QPointF(item.left, item.top))) + QPointF(off, off);
        const QPointF b = QPointF(m_map.toDevice(o + QPointF(item.X2, item.Y2))) + QPointF(off, off);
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
        if (item.tabPage)
            break; // the window's tab bar stands for it
        const ChartText::Font &f = font(ChartText::Face::Text, ChartText::kTextPoints, true);
        const QSize text = textSize(item.text, f).toSize();
        // A sunken border from the middle of the caption down, the caption on the background.
        const int line = m_map.thickness(1);
        const QRect border(r.left(), r.top() + text.height() / 2, r.width(), r.height() - text.height() / 2);
        outline(p, border, line, m_palette.color(QPalette::Mid));
        outline(p, border.translated(line, line), line, m_palette.color(QPalette::Light));
        const QRect caption(QPoint(r.left() + int(std::lround(kFrameCaptionIndent * m_map.factor())), r.top()), text);
        p.fillRect(caption, m_palette.color(QPalette::Button));
        p.setPen(ink);
        drawText(p, f, caption, Qt::AlignLeft | Qt::AlignTop, item.text);
        break;
    }
    case ChartItem::Kind::Mark: {
        p.fillRect(r, item.backColor);
        // The face must fit the cell it covers.
        const double cellPoints = m_model.itemRectTwips(item).height() / kTwipsPerPoint;
        p.setPen(Qt::black);
        drawText(p, font(ChartText::Face::Mark, std::min(item.fontSize, std::floor(cellPoints))), r, Qt::AlignCenter,
                 item.text);
        break;
    }
    case ChartItem::Kind::Label:
    case ChartItem::Kind::Symbol: {
        const TextSetting &set = setting(item);
        p.setPen(ink);
        if (set.wrapped)
            drawText(p, set.font, r, set.align, set.text, designWidth(item));
        else if (item.itemKind == ChartItem::Kind::Symbol || set.chartFace)
            drawFitted(p, set.font, r, set.align, set.text,
                       (item.width > 0 ? Qt::Horizontal : Qt::Orientations())
                           | (item.height > 0 ? Qt::Vertical : Qt::Orientations()),
                       &item);
        else
            drawText(p, set.font, r, set.align, set.text);
        break;
    }
    }
}

void ChartPainter::paint(QPainter &p) const
{
    p.save();
    p.fillRect(chartRect(), m_palette.color(QPalette::Button));
    const auto cells = [&](bool behind, void (ChartPainter::*paint)(QPainter &, int) const) {
        // Coloured boxes after the plain ones, the selected one last: a
        // coloured box grows over its neighbour's where its symbol overhangs.
        using C = SymbolLabel::Colours;
        for (const C state : {C::Normal, C::Custom, C::Selected})
            for (int i = 0; i < m_model.cellCount(); ++i) {
                const SymbolLabel &c = m_model.cell(i);
                if (c.behind == behind && c.visible && m_model.containerShown(c.container) && c.colourState == state)
                    (this->*paint)(p, i);
            }
    };
    const QVector<ChartItem> &items = m_model.items();
    const auto paintItems = [&](auto which) {
        for (const ChartItem &item : items)
            if (which(item.itemKind) && item.visible && m_model.containerShown(item.container))
                paintItem(p, item);
    };
    using K = ChartItem::Kind;
    for (const ChartItem &item : items)
        if (item.itemKind == K::Frame && item.visible)
            paintItem(p, item);
    cells(true, &ChartPainter::paintCellBox);
    cells(true, &ChartPainter::paintCellText);
    paintItems([](K k) { return k != K::Frame && k != K::Mark && k != K::Line; });
    // A cell's box never breaks a line: the lines come after the boxes, and
    // the symbols, kept clear of them, after the lines.
    cells(false, &ChartPainter::paintCellBox);
    paintItems([](K k) { return k == K::Line; });
    cells(false, &ChartPainter::paintCellText);
    paintItems([](K k) { return k == K::Mark; });
    paintVowelOverlay(p, m_model.vowelOverlay(), m_map);
    p.restore();
}
