#pragma once
// A chart as a picture: the bitmap copied to the clipboard, the printed
// page and the exported PDF, SVG or PNG. Everything is drawn by the chart
// painter at the target's own resolution, so print and PDF keep vector text
// and lines. An area is given in design pixels of the chart (15 twips each)
// from the chart's top-left corner.
#include <QDateTime>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

#include "charts/ChartPainter.h"

class QPrinter;

// What is drawn: a chart model or a drawing, at a mapping onto a painter.
using ModelPicture = std::function<void(QPainter &, const ChartMapping &)>;

class ChartExport {
public:
    // The model as it is printed or exported, drawn by the chart painter: a
    // copy without the selection (a copy never shows it) and, for "White
    // Background", with everything in the button-face colour made white.
    static ModelPicture ofModel(const ChartModel &model, const QPalette &palette, bool whiteBackground);

    // Image: another bitmap format Qt can write, the one the file's
    // extension names (jpg, bmp, ...).
    // The area that holds the model's whole drawing, a margin round it.
    static QRect drawingArea(const ChartModel &model);

    enum class Format { Pdf, Svg, Png, Image };

    // The area at factor times the design size.
    static QImage image(const ModelPicture &picture, const QRect &area, double factor);

    // One page: an empty line, the description, the date line, then the
    // picture at its own size under them; landscape when the picture is
    // wider than the portrait page's printable width. False when the
    // printer cannot start.
    static bool print(QPrinter &printer, const ModelPicture &picture, const QRect &area,
                      const QString &description, const QDateTime &when);
    static QString dateLine(const QDateTime &when);

    // The format a file name asks for by its extension; none for an
    // extension that names no format Quillet can write.
    static std::optional<Format> formatOf(const QString &path);
    // Saves the area to a file; a bitmap at the given factor. Writes a temporary
    // file and renames it, so a failure leaves no half-written file. On
    // failure returns false and sets error.
    static bool save(const QString &path, Format format, const ModelPicture &picture, const QRect &area,
                     const QString &title, double pngFactor, QString *error = nullptr);
};
