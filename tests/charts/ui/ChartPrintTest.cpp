// Printing and exporting the IPA charts: the clipboard bitmap's size and
// background, the selection left out, the printed page (a PDF read back
// with pdftotext), and the PDF, SVG and PNG files of Export Chart.
#include "ChartWindowFixture.h"
#include "charts/ui/ChartOutput.h"
#include "support/FullDisk.h"

#include <QClipboard>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// The text of a PDF, or "" when it cannot be read.
QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Page size:" of pdfinfo as width and height in points.
QSizeF PdfPageSize(const QString &path)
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
QPoint InsideCell(ChartWindow *w, int cell, const QRect &area, double factor = 1.0)
{
    const QRectF r = w->Canvas()->Model().CellRectTwips(cell);
    const QPointF designPx = r.topLeft() / ChartMapping::kDesignTwipsPerPixel + QPointF(2, 2) - area.topLeft();
    return (designPx * factor).toPoint();
}

class ChartPrintFixture : public ChartWindowFixture {
protected:
    void TearDown() override
    {
        ChartOutput::ChoosePrinter = nullptr;
        ChartOutput::ChooseExportFile = nullptr;
        ChartWindowFixture::TearDown();
    }
    // Printing goes to a PDF file in the test's folder.
    QString PrintToPdf(ChartWindow *w)
    {
        const QString pdf = dir.path(QStringLiteral("printed.pdf"));
        ChartOutput::ChoosePrinter = [pdf](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        w->QuilletPrint(true, false);
        return pdf;
    }
};

} // namespace

TEST_F(ChartPrintFixture, ClipboardBitmapHasTheAreasSizeAndTheChosenBackground)
{
    struct Case {
        const char *name;
        QSize size;
    };
    const Case cases[] = {
        {"frmDispCon", QSize(595, 342)},
        {"frmDispVow", QSize(430, 230)},
        {"frmDispDia", QSize(529, 301)},
        {"frmDispSSeg", QSize(560, 235)},
    };
    // Where each export starts on the chart, in design pixels.
    const QHash<QString, QRect> exportAreas{{QStringLiteral("frmDispCon"), QRect(0, 0, 595, 342)},
                                            {QStringLiteral("frmDispVow"), QRect(50, 40, 430, 230)},
                                            {QStringLiteral("frmDispDia"), QRect(34, 17, 529, 301)},
                                            {QStringLiteral("frmDispSSeg"), QRect(15, 16, 560, 235)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartWindow *w = Open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        const QColor face = w->Canvas()->palette().color(QPalette::Button);
        ASSERT_NE(face, QColor(Qt::white)); // else the check below says nothing

        // A cell other than the selected one shows the button face.
        w->QuilletPrint(false, false);
        const QImage white = QApplication::clipboard()->image();
        EXPECT_EQ(white.size(), c.size);
        w->QuilletPrint(false, true);
        const QImage coloured = QApplication::clipboard()->image();
        EXPECT_EQ(coloured.size(), c.size);
        // Every button-face pixel turns white ...
        int faceWhite = 0, faceKept = 0;
        for (int y = 0; y < c.size.height(); y += 3)
            for (int x = 0; x < c.size.width(); x += 3)
                if (coloured.pixelColor(x, y) == face) {
                    ++faceKept;
                    if (white.pixelColor(x, y) == QColor(Qt::white))
                        ++faceWhite;
                }
        EXPECT_GT(faceKept, 1000);
        EXPECT_EQ(faceWhite, faceKept);
        // ... and the plain cells, button face on screen, are white.
        const QRect area(QPoint(), c.size);
        int cells = 0;
        for (int i = 1; i < w->Canvas()->CellCount(); ++i) {
            const SymbolLabel &cell = w->Canvas()->Cell(i);
            if (!cell.Visible || cell.ColourState != SymbolLabel::Colours::Normal)
                continue;
            const QPoint pt = InsideCell(w, i, exportAreas.value(QString::fromLatin1(c.name)));
            if (!area.contains(pt))
                continue;
            // A ruling line may cross the corner.
            if (coloured.pixelColor(pt) != face)
                continue;
            EXPECT_EQ(white.pixelColor(pt), QColor(Qt::white)) << i;
            ++cells;
        }
        EXPECT_GT(cells, w->Canvas()->CellCount() / 2);
        Key(w, Qt::Key_Escape);
    }
}

TEST_F(ChartPrintFixture, SelectionNeverShowsInTheCopyAndStaysOnTheChart)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const int cell = 5;
    w->SelectCell(cell, 1);
    const QPalette pal = w->Canvas()->palette();
    const QRect area(0, 0, 595, 342);
    const QPoint pt = InsideCell(w, cell, area);
    ASSERT_TRUE(area.contains(pt));
    // On screen the cell is highlighted ...
    const QImage screen = w->Canvas()->grab().toImage();
    EXPECT_EQ(screen.pixelColor(w->Canvas()->CellRect(cell).topLeft() + QPoint(2, 2)), pal.color(QPalette::Highlight));
    // ... in the copies it is a plain cell, also drawn three times larger.
    w->QuilletPrint(false, true);
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(pt), pal.color(QPalette::Button));
    EXPECT_EQ(w->ExportImage(true, 3.0).pixelColor(InsideCell(w, cell, area, 3.0)), pal.color(QPalette::Button));
    EXPECT_EQ(w->Canvas()->Cell(cell).ColourState, SymbolLabel::Colours::Selected);
    EXPECT_EQ(w->CurrIndex(), cell);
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
        ChartWindow *w = Open(QString::fromLatin1(c.name));
        ASSERT_TRUE(w);
        const QString pdf = PrintToPdf(w);
        const QString text = PdfText(pdf);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Chart:\\s+") + QString::fromLatin1(c.title)).match(text).hasMatch())
            << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Date/Time:")));
        EXPECT_TRUE(text.contains(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
        const QSizeF page = PdfPageSize(pdf);
        EXPECT_LT(page.width(), page.height());
        Key(w, Qt::Key_Escape);
    }
    // The consonant chart's headings are printed as text, not as a bitmap.
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    EXPECT_TRUE(PdfText(PrintToPdf(w)).contains(QStringLiteral("Bilabial")));
}

TEST_F(ChartPrintFixture, PictureWiderThanThePageIsPrintedInLandscape)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const ModelPicture picture = ChartExport::OfModel(w->Canvas()->Model(), w->Canvas()->palette(), true);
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
        ASSERT_TRUE(ChartExport::Print(printer, picture, QRect(0, 0, c.widthPx, 342), QStringLiteral("Chart:\t\tWide"),
                                       QDateTime::currentDateTime()));
        const QSizeF page = PdfPageSize(pdf);
        EXPECT_EQ(page.width() > page.height(), c.landscape) << page.width() << " x " << page.height();
    }
}

TEST_F(ChartPrintFixture, ExportChartWritesValidPdfSvgAndPng)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    QString target;
    double factor = 0;
    ChartOutput::ChooseExportFile = [&](QWidget *, const QString &sTitle, double *pngFactor) {
        EXPECT_EQ(sTitle, QStringLiteral("IPA Consonants"));
        if (factor > 0)
            *pngFactor = factor;
        return target;
    };
    // The frame's File menu offers it while a chart is active.
    ASSERT_TRUE(frame->mnuExportChart->isVisible());

    target = dir.path(QStringLiteral("chart.pdf"));
    frame->mnuExportChart->trigger();
    EXPECT_TRUE(PdfText(target).contains(QStringLiteral("Bilabial")));

    target = dir.path(QStringLiteral("chart.svg"));
    frame->mnuExportChart->trigger();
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
    frame->mnuExportChart->trigger(); // the default scale
    EXPECT_EQ(QImage(target).size(), QSize(595 * 3, 342 * 3));
    factor = 2;
    frame->mnuExportChart->trigger();
    EXPECT_EQ(QImage(target).size(), QSize(595 * 2, 342 * 2));
}

TEST_F(ChartPrintFixture, ExportIntoAMissingFolderFailsAndLeavesNoFile)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const ModelPicture picture = ChartExport::OfModel(w->Canvas()->Model(), w->Canvas()->palette(), true);
    const QString path = dir.path(QStringLiteral("no/such/folder/chart.pdf"));
    QString error;
    EXPECT_FALSE(ChartExport::Save(path, ChartExport::Format::Pdf, picture, QRect(0, 0, 595, 342), QString(), 1.0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // A zero scale draws nothing and writes nothing.
    const QString png = dir.path(QStringLiteral("chart.png"));
    EXPECT_FALSE(ChartExport::Save(png, ChartExport::Format::Png, picture, QRect(0, 0, 595, 342), QString(), 0.0, &error));
    EXPECT_FALSE(QFile::exists(png));
}

// A disk that fills during the export leaves the earlier export as it was,
// in every format, and says so.
TEST_F(ChartPrintFixture, ExportOnAFullDiskKeepsTheOldFile)
{
    ChartWindow *w = Open(QStringLiteral("frmDispCon"));
    ASSERT_TRUE(w);
    const ModelPicture picture = ChartExport::OfModel(w->Canvas()->Model(), w->Canvas()->palette(), true);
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
                ChartExport::Save(path, format, picture, QRect(0, 0, 595, 342), QString(), 1.0, &error));
        }
        EXPECT_FALSE(error.isEmpty());
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("earlier export"));
    }
}
