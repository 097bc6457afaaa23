#include "charts/ChartText.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <memory>

#include <cmath>
#include <unordered_map>

namespace ChartText {

namespace {

// Text is shaped at design sizes only, so these are never reached in a
// session of any length; past them the caches start again (the text caches
// key on font keys, not addresses).
constexpr size_t kMaxFonts = 2000;
constexpr qsizetype kMaxShapes = 4000;
// Marks are placed again for each scale, which is cheap but not free.
constexpr qsizetype kMaxPlaced = 8000;
constexpr qsizetype kMaxScaledFonts = 500;
// A line width no text reaches (Qt takes anything larger as unbounded).
constexpr double kUnbounded = 1e9;

struct ShapeKey {
    quint64 font;
    int wrapWidth;
    QString text;
    bool centred = false;
    bool operator==(const ShapeKey &o) const
    {
        return font == o.font && wrapWidth == o.wrapWidth && text == o.text && centred == o.centred;
    }
};

size_t qHash(const ShapeKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.font, k.wrapWidth, k.text, k.centred);
}

QHash<ShapeKey, Layout> &shapes()
{
    static QHash<ShapeKey, Layout> cache;
    return cache;
}

QHash<ShapeKey, std::shared_ptr<const InkText::Shape>> &inkShapes()
{
    static QHash<ShapeKey, std::shared_ptr<const InkText::Shape>> cache;
    return cache;
}

// Placed marks, by text and font and the mark size in 64ths of a pixel.
QHash<ShapeKey, InkText> &inks()
{
    static QHash<ShapeKey, InkText> cache;
    return cache;
}

} // namespace

const Font &fontFor(Face face, double points, bool bold, int stretch)
{
    // Node-based, so entries stay where they are while callers hold them.
    static std::unordered_map<quint64, Font> fonts;
    const quint64 id = (quint64(face) << 56) | (quint64(std::lround(points * 100)) << 16) | (quint64(bold) << 8)
        | quint64(stretch);
    auto it = fonts.find(id);
    if (it == fonts.end()) {
        if (fonts.size() > kMaxFonts) {
            fonts.clear();
            shapes().clear();
            inkShapes().clear();
            inks().clear();
        }
        QFont f = QGuiApplication::font();
        if (face == Face::Chart)
            f.setFamilies({QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Serif")});
        else if (face == Face::Mark)
            f.setFamilies({QStringLiteral("DejaVu Sans")});
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setStretch(stretch);
        it = fonts.emplace(id, Font{f, id}).first;
    }
    return it->second;
}

const Layout &laidOut(const QString &text, const Font &font, double wrapWidth, bool centred)
{
    QHash<ShapeKey, Layout> &cache = shapes();
    const ShapeKey key{font.key, int(std::lround(wrapWidth)), text, centred && wrapWidth > 0};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > kMaxShapes)
            cache.clear();
        // As QStaticText lays out plain text, so that sizes and places stay
        // what they were when it drew the charts.
        QTextLayout layout(text, font.font);
        QTextOption option;
        if (key.centred)
            option.setAlignment(Qt::AlignHCenter);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        double height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(wrapWidth >= 0 ? wrapWidth : kUnbounded);
            line.setPosition(QPointF(0, height));
            height += line.height();
            if (line.leading() < 0)
                height += std::ceil(line.leading());
        }
        layout.endLayout();
        it = cache.insert(key, Layout{layout.glyphRuns(), layout.boundingRect().size()});
    }
    return *it;
}

QSizeF size(const QString &text, const Font &font, double wrapWidth)
{
    return laidOut(text, font, wrapWidth).size;
}

const InkText &ink(const QString &text, const Font &font, double markFontPixels)
{
    const ShapeKey shapeKey{font.key, -1, text};
    QHash<ShapeKey, std::shared_ptr<const InkText::Shape>> &shapeCache = inkShapes();
    auto shape = shapeCache.find(shapeKey);
    if (shape == shapeCache.end()) {
        if (shapeCache.size() > kMaxShapes)
            shapeCache.clear();
        shape = shapeCache.insert(shapeKey, InkText::shape(text, font.font));
    }
    // Text without marks looks the same whatever size its marks would be.
    const int markSize = InkText::hasMarks(text) ? int(std::lround(markFontPixels * 64)) : 0;
    QHash<ShapeKey, InkText> &cache = inks();
    const ShapeKey key{font.key, markSize, text};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > kMaxPlaced)
            cache.clear();
        it = cache.insert(key, InkText::place(**shape, markFontPixels));
    }
    return *it;
}

QRawFont atPixelSize(const QRawFont &font, double pixels)
{
    struct Key {
        QRawFont font;
        int size; // 64ths of a pixel
        bool operator==(const Key &o) const { return size == o.size && font == o.font; }
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return qHashMulti(0, k.font, k.size); }
    };
    static std::unordered_map<Key, QRawFont, KeyHash> scaled;
    const Key key{font, int(std::lround(pixels * 64))};
    auto it = scaled.find(key);
    if (it == scaled.end()) {
        if (scaled.size() > size_t(kMaxScaledFonts))
            scaled.clear();
        QRawFont f = font;
        f.setPixelSize(key.size / 64.0);
        it = scaled.emplace(key, f).first;
    }
    return it->second;
}

namespace {

// Asked for every text drawn, so looked up once: the fonts cached above
// would not follow a change of it during the run either.
const QImage &reference()
{
    static const QImage image(1, 1, QImage::Format_RGB32);
    return image;
}

} // namespace

int layoutDpiX()
{
    return reference().logicalDpiX();
}

int layoutDpiY()
{
    return reference().logicalDpiY();
}

} // namespace ChartText
