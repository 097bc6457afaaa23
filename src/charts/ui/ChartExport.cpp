/*
 * Turns a chart model into a drawing callback and renders that callback onto a bitmap, a printer
 * page, an SVG generator or a PDF writer. ofModel copies the model into a shared ChartModel that
 * the returned callback captures, so the picture can still be drawn after the source model
 * changes. Every target draws through drawArea, which clips to the area scaled by a factor and
 * shifts the mapping so the area's top-left lands on a chosen device point. The factor is device
 * pixels per design pixel, taken from each target's resolution and the design twips per pixel.
 * save renders into a memory buffer and passes the bytes on only when drawing succeeded.
 */
#include "charts/ui/ChartExport.h"

#include "foundation/SafeFileWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

#include <cmath>
#include <memory>

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kPointsPerInch = 72.0;
constexpr double kPrintFontPoints = 10.0;
// The printed picture's top edge, counted in multiples of the print font's height; this leaves
// room for the empty line and the two text lines above it.
constexpr double kPictureTopInXHeights = 5.5;
constexpr int kDrawingMargin = 6; // design pixels round the drawing

QSize scaledSize(const QRect &area, double factor)
{
    return QSize(int(std::lround(area.width() * factor)), int(std::lround(area.height() * factor)));
}

// The mapping that puts the area's top-left at the device point origin, at
// the given device pixels per design pixel.
ChartMapping areaMapping(const QRect &area, double factor, QPointF origin = QPointF())
{
    // The corner's device position is computed with the unshifted scaled mapping. m.origin is then
    // set to the wanted origin minus that position, and the origin is rounded to whole device
    // pixels by toPoint.
    ChartMapping m = ChartMapping::scaled(factor);
    const QPoint corner = m.toDevice(QPointF(area.left(), area.top()) * ChartMapping::kDesignTwipsPerPixel);
    m.origin = origin.toPoint() - corner;
    return m;
}

void drawArea(QPainter &p, const ModelPicture &picture, const QRect &area, double factor, QPointF origin = QPointF())
{
    // save/restore keep the clip from outlasting this call. The clip is also what ofModel's
    // callback fills with the background colour.
    p.save();
    p.setClipRect(QRectF(origin, QSizeF(scaledSize(area, factor))));
    picture(p, areaMapping(area, factor, origin));
    p.restore();
}

} // namespace

// Only the copy's cells are changed; the caller's model is never written to. The vowel overlay is
// set on the built model after construction.
ModelPicture ChartExport::ofModel(const ChartModel &model, const QPalette &palette, bool whiteBackground)
{
    ChartDescription copy;
    copy.width = model.designWidth();
    copy.height = model.designHeight();
    copy.cells = model.cells();
    copy.items = model.items();
    const QColor face = palette.color(QPalette::Button);
    for (SymbolLabel &c : copy.cells) {
        c.hasSample = true; // a copy shows the chart, not this computer's samples
        // Cells drawn with the selection colour fall back to normal colours in the copy.
        if (c.colourState == SymbolLabel::Colours::Selected)
            c.colourState = SymbolLabel::Colours::Normal;
        // Only custom cells whose back colour exactly equals the palette's button face turn white.
        // Other custom colours are kept.
        if (whiteBackground && c.colourState == SymbolLabel::Colours::Custom && c.backColor == face)
            c.backColor = Qt::white;
    }
    QPalette pal = palette;
    if (whiteBackground)
        pal.setColor(QPalette::Button, Qt::white);
    // Sharing one heap model lets every copy of the returned std::function draw the same data
    // without rebuilding it.
    auto shared = std::make_shared<ChartModel>(copy);
    shared->vowelOverlay() = model.vowelOverlay();
    return [shared, pal](QPainter &p, const ChartMapping &m) {
        // The margin round the drawing may reach past the chart's edge.
        if (p.hasClipping())
            p.fillRect(p.clipBoundingRect(), pal.color(QPalette::Button));
        ChartPainter(*shared, m, pal).paint(p);
    };
}

QRect ChartExport::drawingArea(const ChartModel &model)
{
    // Measuring at factor 1 with a default palette keeps the result in design pixels.
    const ChartPainter painter(model, ChartMapping::scaled(1.0), QPalette());
    const QRect drawn = painter.drawingRect() | vowelOverlayBounds(model.vowelOverlay(), painter.mapping()).toAlignedRect();
    // For example, a drawing that covers 0,0 400×300 becomes -6,-6 412×312, because toAlignedRect
    // has already rounded the overlay outward.
    return drawn.adjusted(-kDrawingMargin, -kDrawingMargin, kDrawingMargin, kDrawingMargin);
}

QImage ChartExport::image(const ModelPicture &picture, const QRect &area, double factor)
{
    // RGB32 has no alpha, so the white fill shows wherever the picture leaves pixels untouched.
    QImage img(scaledSize(area, factor), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawArea(p, picture, area, factor);
    return img;
}

QString ChartExport::dateLine(const QDateTime &when)
{
    // The date and time use the default locale's short formats. The tab is expanded by print's
    // tab-stop loop, not here.
    const QLocale locale;
    return QStringLiteral("Date/Time: \t") + locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), QLocale::ShortFormat);
}

bool ChartExport::print(QPrinter &printer, const ModelPicture &picture, const QRect &area,
                        const QString &description, const QDateTime &when)
{
    // The picture's width on paper: design pixels are 15 twips.
    const double pictureMm = area.width() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch * 25.4;
    // Portrait is set first so the printable width is always measured on the portrait page,
    // whatever orientation the printer already had.
    printer.setPageOrientation(QPageLayout::Portrait);
    const double printableMm = printer.pageLayout().paintRect(QPageLayout::Millimeter).width();
    // For example, a 600-pixel-wide area is 600×15/1440 = 6.25 in, or 158.75 mm. On a portrait
    // printable width of 190 mm the page stays portrait.
    printer.setPageOrientation(printableMm < pictureMm ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPainter p;
    if (!p.begin(&printer))
        return false;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(kPrintFontPoints);
    p.setFont(font);
    // The metrics are taken against the printer, so spacing and advances are in printer pixels,
    // the same units drawText uses here.
    const QFontMetricsF fm(font, &printer);
    const double line = fm.lineSpacing();
    const double tab = fm.horizontalAdvance(QLatin1Char('x')) * 8;
    p.setPen(Qt::black);
    // An empty line, then the description and the date; a tab moves on to
    // the next stop of eight letters.
    const QStringList lines{description, dateLine(when)};
    for (int i = 0; i < lines.size(); ++i) {
        // Line i sits in row i+1, which leaves row 0 empty. Adding the ascent moves from the row's
        // top to the baseline.
        const double y = line * (i + 1) + fm.ascent();
        double x = 0;
        const QStringList parts = lines[i].split(QLatin1Char('\t'));
        for (int k = 0; k < parts.size(); ++k) {
            if (k > 0)
                x = (std::floor(x / tab) + 1) * tab;
            p.drawText(QPointF(x, y), parts[k]);
            x += fm.horizontalAdvance(parts[k]);
        }
    }
    // Device pixels per design pixel at the printer's resolution.
    const double factor = printer.resolution() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch;
    drawArea(p, picture, area, factor, QPointF(0, kPictureTopInXHeights * fm.height()));
    // The result of end() is returned, so a failure while finishing the page also reports false.
    return p.end();
}

std::optional<ChartExport::Format> ChartExport::formatOf(const QString &path)
{
    // The suffix is lower-cased, so "Chart.PNG" and "chart.png" give the same format.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return Format::Pdf;
    if (ext == QLatin1String("svg"))
        return Format::Svg;
    if (ext == QLatin1String("png"))
        return Format::Png;
    // An empty suffix is excluded before the lookup. Other suffixes count only when the image
    // writer lists them as formats.
    if (!ext.isEmpty() && QImageWriter::supportedImageFormats().contains(ext.toLatin1()))
        return Format::Image;
    return std::nullopt;
}

bool ChartExport::save(const QString &path, Format format, const ModelPicture &picture, const QRect &area,
                       const QString &title, double pngFactor, QString *error)
{
    // Drawn in memory, then written whole: a full disk leaves the old file.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    bool ok = true;
    switch (format) {
    case Format::Png:
    case Format::Image: {
        // Png always writes "png". Image uses the path's own suffix as the writer format.
        const QByteArray kind = format == Format::Png ? QByteArray("png") : QFileInfo(path).suffix().toLower().toLatin1();
        // A factor of zero or less fails before anything is drawn.
        ok = pngFactor > 0 && image(picture, area, pngFactor).save(&file, kind.constData());
        break;
    }
    case Format::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setTitle(title);
        // One SVG unit per design pixel at 96 dpi; text and lines stay vector.
        const QSize size = scaledSize(area, 1.0);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(), size));
        svg.setResolution(96);
        QPainter p;
        ok = p.begin(&svg);
        if (ok) {
            drawArea(p, picture, area, 1.0);
            ok = p.end();
        }
        break;
    }
    case Format::Pdf: {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Quillet"));
        pdf.setResolution(600);
        const double inchesW = area.width() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch;
        const double inchesH = area.height() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch;
        // The page is exactly the area's size in points. For example, a 600-pixel width is 6.25
        // in, which is 450 pt.
        pdf.setPageSize(QPageSize(QSizeF(inchesW * kPointsPerInch, inchesH * kPointsPerInch), QPageSize::Point));
        // With zero margins the painter's origin is the page corner, so the area fills the page.
        pdf.setPageMargins(QMarginsF());
        QPainter p;
        ok = p.begin(&pdf);
        if (ok) {
            // At 600 dpi this factor is 600×15/1440 = 6.25 device pixels per design pixel.
            drawArea(p, picture, area, pdf.resolution() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch);
            ok = p.end();
        }
        break;
    }
    }
    // On a drawing failure the target path is never touched.
    if (!ok) {
        if (error)
            *error = QStringLiteral("The chart could not be drawn into %1.").arg(QFileInfo(path).fileName());
        return false;
    }
    file.close();
    // The buffer holds the whole encoded file. The error pointer is passed on, so the writer can
    // report its own failure.
    return replaceFileContents(path, file.data(), error);
}
