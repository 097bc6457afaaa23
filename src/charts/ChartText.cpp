#include "charts/ChartText.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QTextOption>

#include <cmath>
#include <unordered_map>

namespace ChartText {

namespace {

// Enough for every size a window is resized through in a session; past it
// both caches start again (the text cache keys on font keys, not addresses).
constexpr size_t kMaxFonts = 2000;
constexpr qsizetype kMaxShapes = 4000;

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

QHash<ShapeKey, QStaticText> &shapes()
{
    static QHash<ShapeKey, QStaticText> cache;
    return cache;
}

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

const QStaticText &shaped(const QString &text, const Font &font, double wrapWidth, bool centred)
{
    QHash<ShapeKey, QStaticText> &cache = shapes();
    const ShapeKey key{font.key, int(std::lround(wrapWidth)), text, centred && wrapWidth > 0};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > kMaxShapes)
            cache.clear();
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.setTextWidth(wrapWidth);
        if (key.centred)
            st.setTextOption(QTextOption(Qt::AlignHCenter));
        st.prepare(QTransform(), font.font);
        it = cache.insert(key, st);
    }
    return *it;
}

QSizeF size(const QString &text, const Font &font, double wrapWidth)
{
    return shaped(text, font, wrapWidth).size();
}

const InkText &ink(const QString &text, const Font &font)
{
    QHash<ShapeKey, InkText> &cache = inks();
    const ShapeKey key{font.key, -1, text};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > kMaxShapes)
            cache.clear();
        it = cache.insert(key, InkText::make(text, font.font));
    }
    return *it;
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
