// Printing and exporting the IPA charts: the clipboard bitmap's size and
// background, the selection left out, the printed page (a PDF read back
// with pdftotext), and the PDF, SVG and PNG files of Export Chart.
#include "ChartWindowFixture.h"
#include "charts/ui/ChartOutput.h"
#include "support/FullDisk.h"
#include "support/ModalDriver.h"

#include <QClipboard>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPrinter>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The text of a PDF, or "" when it cannot be read; laid out as on the
// page, or in the order it was written.
QString pdfText(const QString &path, bool layout = true)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), layout ? QStringList{QStringLiteral("-layout"), path, QStringLiteral("-")}
                                                : QStringList{path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Page size:" of pdfinfo as width and height in points.
QSizeF pdfPageSize(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QSizeF();
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Page size:")))
            continue;
        const QStringList w = line.simplified().split(QLatin1Char(' '));
        return QSizeF(w.value(2).toDouble(), w.value(4).toDouble());
    }
    return QSizeF();
}

// A point inside a cell of the exported area, at the given factor.
QPoint insideCell(ChartWindow *w, int cell, const QRect &area, double factor = 1.0)
{
    const QRectF r = w->canvas()->model().cellRectTwips(cell);
    const QPointF designPx = r.topLeft() / ChartMapping::kDesignTwipsPerPixel + QPointF(2, 2) - area.topLeft();
    return (designPx * factor).toPoint();
}

class ChartPrintFixture : public ChartWindowFixture {
protected:
    void TearDown() override
    {
        ChartOutput::choosePrinter = nullptr;
        ChartOutput::chooseExportFile = nullptr;
        ChartOutput::choosePngFactor = pngFactorDialog;
        ChartWindowFixture::TearDown();
    }
    // Printing goes to a PDF file in the test's folder.
    QString printToPdf(ChartWindow *w)
    {
        const QString pdf = dir.path(QStringLiteral("printed.pdf"));
        ChartOutput::choosePrinter = [pdf](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        w->quilletPrint(true, false);
        return pdf;
    }
    // The export file dialog answers with each name in turn (and the
    // filter chosen), then cancels; the scale dialog with the factor.
    void answerExportDialog(QStringList names, const QString &filter = QString(), double factor = 0)
    {
        ChartOutput::chooseExportFile = [this, names, filter](QWidget *, const QString &title, QString *filterText) mutable {
            exportTitles << title;
            *filterText = filter;
            return names.isEmpty() ? QString() : names.takeFirst();
        };
        ChartOutput::choosePngFactor = [factor](QWidget *, double *pngFactor) {
            if (factor > 0)
                *pngFactor = factor;
            return true;
        };
    }
    QStringList exportTitles;
    const std::function<bool(QWidget *, double *)> pngFactorDialog = ChartOutput::choosePngFactor;
};

} // namespace

TEST_F(ChartPrintFixture, ClipboardBitmapHasTheAreasSizeAndTheChosenBackground)
{
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg"}) {
        SCOPED_TRACE(name);
        ChartWindow *w = open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        const QColor face = w->canvas()->palette().color(QPalette::Button);
        ASSERT_NE(face, QColor(Qt::white)); // else the check below says nothing
        const QRect exportAreaItem = w->exportArea();
        ASSERT_FALSE(exportAreaItem.isEmpty());
        const QSize size = exportAreaItem.size();

        // A cell other than the selected one shows the button face.
        w->quilletPrint(false, false);
        const QImage white = QApplication::clipboard()->image();
        EXPECT_EQ(white.size(), size);
        w->quilletPrint(false, true);
        const QImage coloured = QApplication::clipboard()->image();
        EXPECT_EQ(coloured.size(), size);
        // Every button-face pixel turns white ...
        int faceWhite = 0, faceKept = 0;
        for (int y = 0; y < size.height(); y += 3)
            for (int x = 0; x < size.width(); x += 3)
                if (coloured.pixelColor(x, y) == face) {
                    ++faceKept;
                    if (white.pixelColor(x, y) == QColor(Qt::white))
                        ++faceWhite;
                }
        EXPECT_GT(faceKept, 1000);
        EXPECT_EQ(faceWhite, faceKept);
        // ... and the plain cells, button face on screen, are white.
        const QRect area(QPoint(), size);
        int cells = 0;
        for (int i = 1; i < w->canvas()->cellCount(); ++i) {
            const SymbolLabel &cellItem = w->canvas()->cell(i);
            if (!cellItem.visible || cellItem.colourState != SymbolLabel::Colours::Normal)
                continue;
            const QPoint pt = insideCell(w, i, exportAreaItem);
            if (!area.contains(pt))
                continue;
            // A ruling line may cross the corner.
            if (coloured.pixelColor(pt) != face)
                continue;
            EXPECT_EQ(white.pixelColor(pt), QColor(Qt::white)) << i;
            ++cells;
        }
        EXPECT_GT(cells, w->canvas()->cellCount() / 2);
        key(w, Qt::Key_Escape);
    }
}

// What is printed and exported holds the whole drawing: drawn on a larger
// area round it, no ink falls outside it, at the screen's scale and larger.
TEST_F(ChartPrintFixture, ExportAreaHoldsTheWholeDrawing)
{
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg"}) {
        SCOPED_TRACE(name);
        ChartWindow *w = open(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        const QRect area = w->exportArea();
        const ModelPicture picture = ChartExport::ofModel(w->canvas()->model(), w->canvas()->palette(), true);
        const int around = 60;
        for (double factor : {1.0, 4.0}) {
            const QImage big = ChartExport::image(picture, area.adjusted(-around, -around, around, around), factor);
            const QRect inside(QPointF(around * factor, around * factor).toPoint(),
                               QSizeF(area.size() * factor).toSize());
            QRect ink;
            for (int y = 0; y < big.height(); ++y)
                for (int x = 0; x < big.width(); ++x)
                    if (big.pixel(x, y) != qRgb(255, 255, 255))
                        ink |= QRect(x, y, 1, 1);
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_TRUE(inside.contains(ink)) << factor << ": ink " << ink.x() << "," << ink.y() << " "
                                              << ink.width() << "x" << ink.height() << " outside " << inside.x()
                                              << "," << inside.y() << " " << inside.width() << "x" << inside.height();
        }
        key(w, Qt::Key_Escape);
    }
}

TEST_F(ChartPrintFixture, SelectionNeverShowsInTheCopyAndStaysOnTheChart)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const int cell = 5;
    w->selectCell(cell, 1);
    const QPalette pal = w->canvas()->palette();
    const QRect area = w->exportArea();
    const QPoint pt = insideCell(w, cell, area);
    ASSERT_TRUE(area.contains(pt));
    // On screen the cell is highlighted ...
    const QImage screen = w->canvas()->grab().toImage();
    EXPECT_EQ(screen.pixelColor(w->canvas()->cellRect(cell).topLeft() + QPoint(2, 2)), pal.color(QPalette::Highlight));
    // ... in the copies it is a plain cell, also drawn three times larger.
    w->quilletPrint(false, true);
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(pt), pal.color(QPalette::Button));
    EXPECT_EQ(w->exportImage(true, 3.0).pixelColor(insideCell(w, cell, area, 3.0)), pal.color(QPalette::Button));
    EXPECT_EQ(w->canvas()->cell(cell).colourState, SymbolLabel::Colours::Selected);
    EXPECT_EQ(w->currIndex(), cell);
}

TEST_F(ChartPrintFixture, PrintedPageHasTheTitleAndDateLinesInPortrait)
{
    struct Case {
        const char *name;
        const char *title;
    };
    const Case cases[] = {{"frmDispCon", "IPA Consonants"}, {"frmDispVow", "IPA Vowels"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartWindow *w = open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        const QString pdf = printToPdf(w);
        const QString text = pdfText(pdf);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Chart:\\s+") + QString::fromLatin1(c.title)).match(text).hasMatch())
            << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Date/Time:")));
        EXPECT_TRUE(text.contains(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
        const QSizeF page = pdfPageSize(pdf);
        EXPECT_LT(page.width(), page.height());
        key(w, Qt::Key_Escape);
    }
    // The consonant chart's headings are printed as text, not as a bitmap.
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    EXPECT_TRUE(pdfText(printToPdf(w)).contains(QStringLiteral("Bilabial")));
}

TEST_F(ChartPrintFixture, PictureWiderThanThePageIsPrintedInLandscape)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const ModelPicture picture = ChartExport::ofModel(w->canvas()->model(), w->canvas()->palette(), true);
    struct Case {
        int widthPx;
        bool landscape;
    };
    // 595 design pixels are 157 mm; 900 are 238 mm, wider than a portrait page.
    for (const Case &c : {Case{595, false}, Case{900, true}}) {
        SCOPED_TRACE(c.widthPx);
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = dir.path(QStringLiteral("wide.pdf"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(ChartExport::print(printer, picture, QRect(0, 0, c.widthPx, 342), QStringLiteral("Chart:\t\tWide"),
                                       QDateTime::currentDateTime()));
        const QSizeF page = pdfPageSize(pdf);
        EXPECT_EQ(page.width() > page.height(), c.landscape) << page.width() << " x " << page.height();
    }
}

TEST_F(ChartPrintFixture, ExportChartWritesValidPdfSvgAndPng)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    // The frame's File menu offers it while a chart is active.
    ASSERT_TRUE(frame->exportChartAction->isVisible());

    QString target = dir.path(QStringLiteral("chart.pdf"));
    answerExportDialog({target});
    frame->exportChartAction->trigger();
    EXPECT_TRUE(pdfText(target).contains(QStringLiteral("Bilabial")));
    EXPECT_EQ(exportTitles.value(0), QStringLiteral("IPA Consonants"));

    target = dir.path(QStringLiteral("chart.svg"));
    answerExportDialog({target});
    frame->exportChartAction->trigger();
    QFile svg(target);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    int elements = 0;
    QString root;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && elements++ == 0)
            root = xml.name().toString();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(root, QStringLiteral("svg"));
    EXPECT_GT(elements, 50);

    target = dir.path(QStringLiteral("chart.png"));
    answerExportDialog({target});
    frame->exportChartAction->trigger(); // the default scale
    const QSize area = w->exportArea().size();
    EXPECT_EQ(QImage(target).size(), area * 3);
    answerExportDialog({target}, QString(), 2);
    frame->exportChartAction->trigger();
    EXPECT_EQ(QImage(target).size(), area * 2);
}

// A name typed without an extension gets the chosen filter's; when that
// names a file already there the user is asked first, and No keeps the file
// and asks for a name again. A name whose extension is no format is refused;
// one naming another image format gets that format, not PNG under its name.
TEST_F(ChartPrintFixture, ExportAsksBeforeReplacingAndWritesTheFormatTheNameSays)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    messageWatch->stop(); // the boxes are answered here
    const QString typed = dir.path(QStringLiteral("chart"));
    const QString png = typed + QStringLiteral(".png");
    {
        QFile old(png);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
    }
    const auto contentFormat = [](const QString &path) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        return QString::fromLatin1(reader.format());
    };
    {
        ModalDriver modals;
        modals.answer(QMessageBox::No);
        answerExportDialog({typed}, QStringLiteral("PNG image (*.png)"), 1);
        frame->exportChartAction->trigger();
        EXPECT_TRUE(modals.idle());
        EXPECT_EQ(modals.texts, QStringList{QStringLiteral("chart.png already exists.\nDo you want to replace it?")});
        EXPECT_EQ(exportTitles.size(), 2); // the file dialog again, then cancelled
        QFile kept(png);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier export"));
    }
    {
        ModalDriver modals;
        modals.answer(QMessageBox::Yes);
        answerExportDialog({typed}, QStringLiteral("PNG image (*.png)"), 1);
        frame->exportChartAction->trigger();
        EXPECT_TRUE(modals.idle());
        EXPECT_EQ(contentFormat(png), QStringLiteral("png"));
    }
    {
        // No file of the name with the filter's extension: nothing to ask.
        ModalDriver modals;
        answerExportDialog({typed}, QStringLiteral("SVG drawing (*.svg)"));
        frame->exportChartAction->trigger();
        EXPECT_TRUE(modals.texts.isEmpty());
        EXPECT_TRUE(QFile::exists(typed + QStringLiteral(".svg")));
        EXPECT_FALSE(QFile::exists(typed));
    }
    {
        ModalDriver modals;
        modals.answer(QMessageBox::Ok);
        const QString txt = dir.path(QStringLiteral("chart.txt"));
        const QString jpg = dir.path(QStringLiteral("chart.jpg"));
        answerExportDialog({txt, jpg}, QStringLiteral("PNG image (*.png)"), 1);
        frame->exportChartAction->trigger();
        EXPECT_TRUE(modals.idle());
        ASSERT_EQ(modals.texts.size(), 1);
        EXPECT_TRUE(modals.texts[0].contains(QStringLiteral(".txt"))) << modals.texts[0].toStdString();
        EXPECT_FALSE(QFile::exists(txt));
        EXPECT_EQ(contentFormat(jpg), QStringLiteral("jpeg"));
        EXPECT_EQ(QImage(jpg).size(), w->exportImage(false).size());
    }
}

// An exported SVG keeps what was drawn: a label narrowed to fit its box is
// written narrowed, so another renderer keeps it in its box too ("Voiced
// Implosives" ran into "Ejectives").
TEST_F(ChartPrintFixture, SvgLabelsStayInTheirBoxesInAnotherRenderer)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const ChartModel &modelItem = w->canvas()->model();
    const QRect area = w->exportArea();
    constexpr double kFactor = 3.0;
    // The chart exported as SVG and drawn by Qt's SVG renderer, with one
    // label's text or without it.
    const auto rendered = [&](const ChartItem &label, bool withText) {
        ChartDescription copy;
        copy.width = modelItem.designWidth();
        copy.height = modelItem.designHeight();
        copy.cells = modelItem.cells();
        copy.items = modelItem.items();
        if (!withText)
            for (ChartItem &it : copy.items)
                if (it.family == label.family && it.index == label.index)
                    it.text.clear();
        const ChartModel changed(copy);
        const QString svg = dir.path(QStringLiteral("label.svg"));
        QString error;
        EXPECT_TRUE(ChartExport::save(svg, ChartExport::Format::Svg,
                                      ChartExport::ofModel(changed, w->canvas()->palette(), true), area, QString(),
                                      1.0, &error))
            << error.toStdString();
        QSvgRenderer renderer(svg);
        QImage img(QSizeF(area.size() * kFactor).toSize(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        renderer.render(&p);
        return img;
    };
    const ChartPainter painter(modelItem, ChartMapping::scaled(kFactor), w->canvas()->palette());
    QStringList tested;
    for (const ChartItem &label : modelItem.items()) {
        if (label.itemKind != ChartItem::Kind::Label || label.width == 0 || label.wordWrap || !label.visible
            || !modelItem.containerShown(label.container))
            continue;
        SCOPED_TRACE(label.text.toStdString());
        const QImage with = rendered(label, true);
        const QImage without = rendered(label, false);
        QRect ink;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        const QRect box = painter.itemRect(label).translated(-(area.topLeft() * kFactor));
        // A design pixel either side for the glyphs' side bearings.
        EXPECT_GE(ink.left(), box.left() - kFactor) << ink.left() << " < " << box.left();
        EXPECT_LE(ink.right(), box.right() + kFactor) << ink.right() << " > " << box.right();
        tested << label.text;
    }
    EXPECT_TRUE(tested.contains(QStringLiteral("Voiced Implosives"))) << tested.join(QLatin1Char(',')).toStdString();
}

// An exported PDF can be searched and copied from: the symbols drawn as
// outlines (those with marks, tie bars, tone letters) and the drawings'
// names are text to a PDF reader.
TEST_F(ChartPrintFixture, ExportedPdfHoldsTheSymbolsAsText)
{
    const struct {
        const char *window;
        QStringList texts;
    } cases[] = {
        {"frmDispDia", {QStringLiteral("n̥"), QStringLiteral("d̥"), QStringLiteral("s̬"), QStringLiteral("t̪")}},
        {"frmDispCon", {QStringLiteral("t͡s"), QStringLiteral("k͡p"), QStringLiteral("Bilabial")}},
        {"frmDispSSeg", {QStringLiteral("˥"), QStringLiteral("˩˥"), QStringLiteral("˧˦˧"), QStringLiteral("e̋")}},
        {"frmDiagArtrs", {QStringLiteral("Nasal Cavity"), QStringLiteral("Epiglottis")}},
        {"frmDiagPtArtn", {QStringLiteral("velar"), QStringLiteral("palatal-alveolar")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        QuilletChild *w = frame->openChildWindow(QString::fromLatin1(c.window));
        ASSERT_TRUE(w);
        QApplication::processEvents();
        const QString pdf = dir.path(QStringLiteral("%1.pdf").arg(QString::fromLatin1(c.window)));
        answerExportDialog({pdf});
        frame->exportChartAction->trigger();
        const QString text = pdfText(pdf, false).normalized(QString::NormalizationForm_C);
        ASSERT_FALSE(text.isEmpty());
        for (const QString &t : c.texts)
            EXPECT_TRUE(text.contains(t.normalized(QString::NormalizationForm_C))) << t.toStdString() << " not in\n"
                                                                                    << text.toStdString();
        frame->closeChild(w);
        QApplication::processEvents();
    }
}

TEST_F(ChartPrintFixture, ExportIntoAMissingFolderFailsAndLeavesNoFile)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const ModelPicture picture = ChartExport::ofModel(w->canvas()->model(), w->canvas()->palette(), true);
    const QString path = dir.path(QStringLiteral("no/such/folder/chart.pdf"));
    QString error;
    EXPECT_FALSE(ChartExport::save(path, ChartExport::Format::Pdf, picture, QRect(0, 0, 595, 342), QString(), 1.0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // A zero scale draws nothing and writes nothing.
    const QString png = dir.path(QStringLiteral("chart.png"));
    EXPECT_FALSE(ChartExport::save(png, ChartExport::Format::Png, picture, QRect(0, 0, 595, 342), QString(), 0.0, &error));
    EXPECT_FALSE(QFile::exists(png));
}

// A disk that fills during the export leaves the earlier export as it was,
// in every format, and says so.
TEST_F(ChartPrintFixture, ExportOnAFullDiskKeepsTheOldFile)
{
    ChartWindow *w = open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const ModelPicture picture = ChartExport::ofModel(w->canvas()->model(), w->canvas()->palette(), true);
    for (ChartExport::Format format : {ChartExport::Format::Png, ChartExport::Format::Svg, ChartExport::Format::Pdf}) {
        SCOPED_TRACE(int(format));
        const QString path = dir.path(QStringLiteral("chart.out"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
        old.close();
        QString error;
        {
            FileSizeLimit limit(2048); // every format here is larger
            EXPECT_FALSE(
                ChartExport::save(path, format, picture, QRect(0, 0, 595, 342), QString(), 1.0, &error));
        }
        EXPECT_FALSE(error.isEmpty());
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier export"));
    }
}
