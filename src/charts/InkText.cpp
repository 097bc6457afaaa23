#include "charts/InkText.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>

namespace {

// A mark's room from its base and from the mark before it, in ems.
constexpr double kGapEm = 0.07;
// A mark may grow wider than it is in the font only up to its base's width
// and this much more, so that it stays over its own letter.
constexpr double kMarkOverhang = 1.2;
// A tie reaches this share of each joined letter's width in from its middle.
constexpr double kTieReach = 0.25;

enum class Place { Above, AboveRight, Below, Through, TieAbove, TieBelow };

Place placeOf(char32_t c)
{
    switch (QChar::combiningClass(c)) {
    case 1: // overlay
        return Place::Through;
    case 218: case 220: case 222: case 240:
        return Place::Below;
    case 232:
        return Place::AboveRight;
    case 233:
        return Place::TieBelow;
    case 234:
        return Place::TieAbove;
    default:
        return Place::Above;
    }
}

bool isMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

bool isAttached(char32_t c)
{
    const int ccc = QChar::combiningClass(c);
    return isMark(c) && (ccc == 202 || ccc == 214 || ccc == 216);
}

// A letter and the marks drawn on it.
struct Cluster {
    int from = 0; // in the text without its marks
    int length = 0;
    QList<char32_t> marks;
    QRectF base;  // the letter's ink
    double top = 0;    // the ink so far, marks included
    double bottom = 0;
};

// The outline of a mark in the first font that has it, at the origin.
QPainterPath markOutline(char32_t c, const QList<QRawFont> &fonts)
{
    const QString s = QString::fromUcs4(&c, 1);
    for (const QRawFont &raw : fonts) {
        if (!raw.isValid() || !raw.supportsCharacter(c))
            continue;
        const QList<quint32> glyphs = raw.glyphIndexesForString(s);
        if (!glyphs.isEmpty() && glyphs.first() != 0)
            return raw.pathForGlyph(glyphs.first());
    }
    return {};
}

// The outline scaled by (sx, sy) with its bounds' top-left moved to the point.
QPainterPath placed(const QPainterPath &outline, double sx, double sy, QPointF topLeft)
{
    const QRectF b = outline.boundingRect();
    QTransform t;
    t.translate(topLeft.x(), topLeft.y());
    t.scale(sx, sy);
    t.translate(-b.left(), -b.top());
    return t.map(outline);
}

// A mark to place and its outline, at the origin.
struct MarkShape {
    Place place;
    QPainterPath outline;
};

} // namespace

bool InkText::hasMarks(const QString &text)
{
    const QList<uint> ucs = text.toUcs4();
    return std::any_of(ucs.cbegin(), ucs.cend(), [](uint c) { return isMark(c); });
}

struct InkText::Shape {
    QPainterPath letters;
    struct Letter {
        QRectF base; // the letter's ink
        QList<MarkShape> marks;
    };
    QList<Letter> clusters;
    double em = 0;
    double gap = 1;
};

std::shared_ptr<const InkText::Shape> InkText::shape(const QString &text, const QFont &font)
{
    // The letters are laid out without their marks, as the font would set
    // them; a mark with nothing before it counts as a letter.
    QString bases;
    QList<Cluster> clusters;
    for (char32_t c : text.toUcs4()) {
        if (isAttached(c) && !clusters.isEmpty()) {
            // Hooks and horns are part of their letter's shape: the font
            // joins them to it.
            const QString s = QString::fromUcs4(&c, 1);
            clusters.last().length += int(s.size());
            bases += s;
            continue;
        }
        if (isMark(c) && !clusters.isEmpty()) {
            clusters.last().marks << c;
            continue;
        }
        const QString s = QString::fromUcs4(&c, 1);
        clusters << Cluster{int(bases.size()), int(s.size()), {}, {}, 0, 0};
        bases += s;
    }

    QTextLayout layout(bases, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();

    auto out = std::make_shared<Shape>();
    const bool marked = std::any_of(clusters.cbegin(), clusters.cend(), [](const Cluster &c) { return !c.marks.isEmpty(); });
    // Only marks need the font's measures (looking fonts up is the slow part).
    const QRawFont main = marked ? QRawFont::fromFont(font) : QRawFont();
    out->em = main.isValid() ? main.pixelSize() : font.pointSizeF() * 96 / 72;
    out->gap = std::max(1.0, kGapEm * out->em);
    const double baseline = line.isValid() ? line.ascent() : main.ascent();
    const double xHeight = main.isValid() ? main.xHeight() : out->em / 2;

    // Marks come from the text's own faces first, so that they look alike
    // whichever font a letter fell back to.
    QList<QRawFont> markFonts;
    for (const QString &family : marked ? font.families() : QStringList()) {
        QFont f = font;
        f.setFamilies({family});
        markFonts << QRawFont::fromFont(f);
    }

    double lastRight = 0;
    for (Cluster &cl : clusters) {
        QPainterPath letter;
        QList<QRawFont> fonts = markFonts;
        for (const QGlyphRun &run : layout.glyphRuns(cl.from, cl.length)) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> at = run.positions();
            for (qsizetype g = 0; g < glyphs.size() && g < at.size(); ++g)
                letter.addPath(raw.pathForGlyph(glyphs[g]).translated(at[g]));
            fonts << raw;
        }
        out->letters.addPath(letter);
        Shape::Letter shaped;
        shaped.base = letter.isEmpty() ? QRectF(lastRight, baseline - xHeight, 0, xHeight) : letter.boundingRect();
        lastRight = shaped.base.right();
        for (char32_t c : cl.marks) {
            const Place place = placeOf(c);
            // Ties come from the text's own faces only.
            const bool tie = place == Place::TieAbove || place == Place::TieBelow;
            shaped.marks << MarkShape{place, markOutline(c, tie ? markFonts : fonts)};
        }
        out->clusters << shaped;
    }
    return out;
}

InkText InkText::place(const Shape &shape, double markFontPixels)
{
    InkText out;
    out.m_path = shape.letters;
    QPainterPath marks;
    const double scale = std::max(1.0, markFontPixels / shape.em);
    const double gap = shape.gap;
    QList<Cluster> clusters;
    for (const Shape::Letter &letter : shape.clusters) {
        Cluster cl;
        cl.base = letter.base;
        cl.top = cl.base.top();
        cl.bottom = cl.base.bottom();
        for (const MarkShape &m : letter.marks) {
            const Place place = m.place;
            if (place == Place::TieAbove || place == Place::TieBelow)
                continue; // once both letters are known
            const QPainterPath &outline = m.outline;
            const QRectF b = outline.boundingRect();
            if (outline.isEmpty())
                continue;
            const double h = b.height() * scale;
            const double w = std::min(b.width() * scale, std::max(b.width(), cl.base.width() * kMarkOverhang));
            const double cx = cl.base.center().x();
            QPointF topLeft;
            switch (place) {
            case Place::Below:
                topLeft = QPointF(cx - w / 2, cl.bottom + gap);
                cl.bottom = topLeft.y() + h;
                break;
            case Place::Through:
                topLeft = QPointF(cx - w / 2, cl.base.center().y() - h / 2);
                break;
            case Place::AboveRight:
                // Beside the letter's top corner, half above it.
                topLeft = QPointF(cl.base.right(), cl.top - h / 2);
                cl.top = std::min(cl.top, topLeft.y());
                break;
            default:
                topLeft = QPointF(cx - w / 2, cl.top - gap - h);
                cl.top = topLeft.y();
                break;
            }
            marks.addPath(placed(outline, w / b.width(), h / b.height(), topLeft));
        }
        clusters << cl;
    }

    // Ties join a letter to the next one, over or under whatever marks
    // either already has.
    for (qsizetype i = 0; i < clusters.size(); ++i) {
        for (const MarkShape &m : shape.clusters[i].marks) {
            const Place place = m.place;
            if (place != Place::TieAbove && place != Place::TieBelow)
                continue;
            Cluster &a = clusters[i];
            Cluster &z = i + 1 < clusters.size() ? clusters[i + 1] : clusters[i];
            const QPainterPath &outline = m.outline;
            const QRectF b = outline.boundingRect();
            if (outline.isEmpty())
                continue;
            const double left = a.base.left() + a.base.width() * kTieReach;
            const double right = z.base.right() - z.base.width() * kTieReach;
            // Long and thin already: a tie keeps the font's height.
            const double w = std::max(right - left, b.width());
            const double h = b.height();
            double y;
            if (place == Place::TieAbove) {
                y = std::min(a.top, z.top) - gap - h;
                a.top = z.top = y;
            } else {
                y = std::max(a.bottom, z.bottom) + gap;
                a.bottom = z.bottom = y + h;
            }
            marks.addPath(placed(outline, w / b.width(), 1.0, QPointF((left + right - w) / 2, y)));
        }
    }
    out.m_letters = out.m_path.boundingRect();
    out.m_marks = marks.boundingRect();
    out.m_path.addPath(marks);
    return out;
}

InkText InkText::make(const QString &text, const QFont &font)
{
    return place(*shape(text, font));
}
