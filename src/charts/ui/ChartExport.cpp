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
constexpr double kPictureTopInXHeights = 5.5;
constexpr int kDrawingMargin = 6; // design pixels round the drawing

QSize ScaledSize(const QRect &area, double factor)
{
    return QSize(int(std::lround(area.width() * factor)), int(std::lround(area.height() * factor)));
}

// The mapping that puts the area's top-left at the device point origin, at
// the given device pixels per design pixel.
ChartMapping AreaMapping(const QRect &area, double factor, QPointF origin = QPointF())
{
    ChartMapping m = ChartMapping::Scaled(factor);
    const QPoint corner = m.ToDevice(QPointF(area.left(), area.top()) * ChartMapping::kDesignTwipsPerPixel);
    m.Origin = origin.toPoint() - corner;
    return m;
}

void DrawArea(QPainter &p, const ModelPicture &picture, const QRect &area, double factor, QPointF origin = QPointF())
{
    p.save();
    p.setClipRect(QRectF(origin, QSizeF(ScaledSize(area, factor))));
    picture(p, AreaMapping(area, factor, origin));
    p.restore();
}

} // namespace

ModelPicture ChartExport::OfModel(const ChartModel &model, const QPalette &palette, bool bWhiteBackground)
{
    ChartDescription copy;
    copy.Width = model.DesignWidth();
    copy.Height = model.DesignHeight();
    copy.Cells = model.Cells();
    copy.Items = model.Items();
    const QColor face = palette.color(QPalette::Button);
    for (SymbolLabel &c : copy.Cells) {
        c.HasSample = true; // a copy shows the chart, not this computer's samples
        if (c.ColourState == SymbolLabel::Colours::Selected)
            c.ColourState = SymbolLabel::Colours::Normal;
        if (bWhiteBackground && c.ColourState == SymbolLabel::Colours::Custom && c.BackColor == face)
            c.BackColor = Qt::white;
    }
    QPalette pal = palette;
    if (bWhiteBackground)
        pal.setColor(QPalette::Button, Qt::white);
    auto shared = std::make_shared<ChartModel>(copy);
    return [shared, pal](QPainter &p, const ChartMapping &m) {
        // The margin round the drawing may reach past the chart's edge.
        if (p.hasClipping())
            p.fillRect(p.clipBoundingRect(), pal.color(QPalette::Button));
        ChartPainter(*shared, m, pal).Paint(p);
    };
}

QRect ChartExport::DrawingArea(const ChartModel &model)
{
    const ChartPainter painter(model, ChartMapping::Scaled(1.0), QPalette());
    return painter.DrawingRect().adjusted(-kDrawingMargin, -kDrawingMargin, kDrawingMargin, kDrawingMargin);
}

QImage ChartExport::Image(const ModelPicture &picture, const QRect &area, double factor)
{
    QImage img(ScaledSize(area, factor), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawArea(p, picture, area, factor);
    return img;
}

QString ChartExport::DateLine(const QDateTime &when)
{
    const QLocale locale;
    return QStringLiteral("Date/Time: \t") + locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), QLocale::ShortFormat);
}

bool ChartExport::Print(QPrinter &printer, const ModelPicture &picture, const QRect &area,
                        const QString &sDescription, const QDateTime &when)
{
    // The picture's width on paper: design pixels are 15 twips.
    const double pictureMm = area.width() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch * 25.4;
    printer.setPageOrientation(QPageLayout::Portrait);
    const double printableMm = printer.pageLayout().paintRect(QPageLayout::Millimeter).width();
    printer.setPageOrientation(printableMm < pictureMm ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPainter p;
    if (!p.begin(&printer))
        return false;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(kPrintFontPoints);
    p.setFont(font);
    const QFontMetricsF fm(font, &printer);
    const double line = fm.lineSpacing();
    const double tab = fm.horizontalAdvance(QLatin1Char('x')) * 8;
    p.setPen(Qt::black);
    // An empty line, then the description and the date; a tab moves on to
    // the next stop of eight letters.
    const QStringList lines{sDescription, DateLine(when)};
    for (int i = 0; i < lines.size(); ++i) {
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
    DrawArea(p, picture, area, factor, QPointF(0, kPictureTopInXHeights * fm.height()));
    return p.end();
}

std::optional<ChartExport::Format> ChartExport::FormatOf(const QString &sPath)
{
    const QString ext = QFileInfo(sPath).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return Format::Pdf;
    if (ext == QLatin1String("svg"))
        return Format::Svg;
    if (ext == QLatin1String("png"))
        return Format::Png;
    if (!ext.isEmpty() && QImageWriter::supportedImageFormats().contains(ext.toLatin1()))
        return Format::Image;
    return std::nullopt;
}

bool ChartExport::Save(const QString &sPath, Format format, const ModelPicture &picture, const QRect &area,
                       const QString &sTitle, double pngFactor, QString *sError)
{
    // Drawn in memory, then written whole: a full disk leaves the old file.
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    bool ok = true;
    switch (format) {
    case Format::Png:
    case Format::Image: {
        const QByteArray kind = format == Format::Png ? QByteArray("png") : QFileInfo(sPath).suffix().toLower().toLatin1();
        ok = pngFactor > 0 && Image(picture, area, pngFactor).save(&file, kind.constData());
        break;
    }
    case Format::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setTitle(sTitle);
        // One SVG unit per design pixel at 96 dpi; text and lines stay vector.
        const QSize size = ScaledSize(area, 1.0);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(), size));
        svg.setResolution(96);
        QPainter p;
        ok = p.begin(&svg);
        if (ok) {
            DrawArea(p, picture, area, 1.0);
            ok = p.end();
        }
        break;
    }
    case Format::Pdf: {
        QPdfWriter pdf(&file);
        pdf.setTitle(sTitle);
        pdf.setCreator(QStringLiteral("Quillet"));
        pdf.setResolution(600);
        const double inchesW = area.width() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch;
        const double inchesH = area.height() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch;
        pdf.setPageSize(QPageSize(QSizeF(inchesW * kPointsPerInch, inchesH * kPointsPerInch), QPageSize::Point));
        pdf.setPageMargins(QMarginsF());
        QPainter p;
        ok = p.begin(&pdf);
        if (ok) {
            DrawArea(p, picture, area, pdf.resolution() * ChartMapping::kDesignTwipsPerPixel / kTwipsPerInch);
            ok = p.end();
        }
        break;
    }
    }
    if (!ok) {
        if (sError)
            *sError = QStringLiteral("The chart could not be drawn into %1.").arg(QFileInfo(sPath).fileName());
        return false;
    }
    file.close();
    return ReplaceFileContents(sPath, file.data(), sError);
}
