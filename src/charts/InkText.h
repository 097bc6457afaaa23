#pragma once
// A line of chart text as one outline, its combining marks placed by rule
// instead of by the font. At screen sizes a font's own marks come out 1-3
// pixels high, a tilde hinted flat into a bar, and a mark whose base was
// taken from a fallback font stands beside it; here each mark is drawn at a
// readable size, clear of its base, above, below or through it.
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>

class InkText {
public:
    // Marks are drawn as large as they would be in a font of this many
    // pixels, when the text's own font is smaller.
    static constexpr double kMarkFontPixels = 24.0;

    // The costly part, done once for a text in a font: its letters' outlines
    // and those of its marks, not yet placed.
    struct Shape;
    static std::shared_ptr<const Shape> shape(const QString &text, const QFont &font);
    // The marks placed on a shape: as large as in a font of markFontPixels
    // pixels when the text's font is smaller. Cheap, so a text drawn at
    // another scale is placed again rather than shaped again.
    static InkText place(const Shape &shape, double markFontPixels = kMarkFontPixels);

    // Laid out like QStaticText: the origin is the top-left of the line,
    // the baseline lies at the font's ascent below it.
    static InkText make(const QString &text, const QFont &font);
    // Whether the text holds a combining mark (one drawn on another letter).
    static bool hasMarks(const QString &text);

    const QPainterPath &path() const { return m_path; }
    // The bounds of the ink, from the outlines (not from hinted pixels):
    // all of it, the letters' and the marks' (null without marks).
    QRectF ink() const { return m_letters | m_marks; }
    QRectF letters() const { return m_letters; }
    QRectF marks() const { return m_marks; }

private:
    QPainterPath m_path;
    QRectF m_letters;
    QRectF m_marks;
};
