#pragma once
// The chart faces and laid-out text, shared by the model (auto-sized cells
// and text-sized furniture are measured) and the painter. Text is shaped
// once, at its design size, and the caches live for the whole run: every
// chart draws the same few hundred strings each time it opens, at whatever
// size its window has, and shaping them is the costly part.
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QSizeF>
#include <QString>

#include "charts/InkText.h"

namespace ChartText {

enum class Face { Chart, Text, Mark };

constexpr double kTextPoints = 8.25; // the window's text font
constexpr double kChartPoints = 12.0;

// A face at a size, before it is made a font.
struct Style {
    Face face = Face::Text;
    double points = kTextPoints;
    bool bold = false;
};

// A font and its cache key, made once per face, size, weight and width.
struct Font {
    QFont font;
    quint64 key = 0;
};

// Points are at the resolution text is laid out at (layoutDpiY). The
// reference holds until the next call: a full cache starts again.
const Font &fontFor(Face face, double points, bool bold = false, int stretch = 100);

// Text laid out in the font as QStaticText lays it out, wrapped at
// wrapWidth pixels when that is > 0: its glyphs, where they go from the
// top-left, and the size of the whole. Wrapped lines are centred in the
// wrap width when asked. The reference holds until the next call, as above.
struct Layout {
    QList<QGlyphRun> runs;
    QSizeF size;
};
const Layout &laidOut(const QString &text, const Font &font, double wrapWidth = -1, bool centred = false);
QSizeF size(const QString &text, const Font &font, double wrapWidth = -1);
// One line of text in the font as an outline, marks placed to be seen (as
// large as in a font of markFontPixels). The reference holds until the
// next call, as above.
const InkText &ink(const QString &text, const Font &font, double markFontPixels = InkText::kMarkFontPixels);
// The glyphs of a layout's font at another pixel size, made once: the
// same glyphs drawn larger or smaller, hinted for their new size.
QRawFont atPixelSize(const QRawFont &font, double pixels);

// The resolution fonts are laid out at when no device is given: that of a
// fresh image, which is the screen's.
int layoutDpiX();
int layoutDpiY();

} // namespace ChartText
