// Pictures of the four IPA charts, each with a cell selected, for a person
// to compare with the layout tables and the official IPA chart.
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "shell/MainMenu.h"
#include "shell/MainWindow.h"
#include "charts/ChartPainter.h"
#include "charts/ui/ChartOutput.h"
#include "charts/ui/ChartWindow.h"
#include "support/Screenshot.h"
#include "support/ShippedSettings.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

TEST(Screenshots, IpaCharts)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(UseShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(UseBuiltSamples(dir));
    MainWindow frame;
    frame.resize(TwipsToPixelsX(9105), TwipsToPixelsY(6645));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const struct {
        const char *name;
        const char *file;
        int cell;
    } charts[] = {{"frmDispCon", "chart-consonants", 33},
                  {"frmDispVow", "chart-vowels", 15},
                  {"frmDispDia", "chart-diacritics", 12},
                  {"frmDispSSeg", "chart-suprasegmentals", 12}};
    for (const auto &c : charts) {
        SCOPED_TRACE(c.name);
        auto *w = dynamic_cast<ChartWindow *>(frame.OpenChildWindow(QString::fromLatin1(c.name)));
        ASSERT_TRUE(w);
        w->SelectCell(c.cell, 1);
        QTest::qWait(100);
        const QString file = SaveScreenshot(w, QString::fromLatin1(c.file));
        const QImage img(file);
        ASSERT_FALSE(img.isNull());
        // The selected cell is drawn in the highlight colour.
        const double scale = double(img.width()) / w->width();
        const QPoint corner = w->Canvas()->mapTo(w, w->Canvas()->CellRect(c.cell).topLeft() + QPoint(1, 1));
        EXPECT_EQ(img.pixelColor(QPointF(corner * scale).toPoint() + QPoint(1, 1)), w->palette().color(QPalette::Highlight));
        frame.CloseChild(w);
        QApplication::processEvents();
    }
}

// The diacritics chart at its design size as a 96 dpi screen shows it, and
// as a 192 dpi screen draws the same window (twice the pixels each way),
// for a person to check that every mark can be seen.
TEST(Screenshots, DiacriticChartAt96And192Dpi)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(UseShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(UseBuiltSamples(dir));
    MainWindow frame;
    frame.resize(900, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto *w = dynamic_cast<ChartWindow *>(frame.OpenChildWindow(QStringLiteral("frmDispDia")));
    ASSERT_TRUE(w);
    QTest::qWait(100);
    // As tall as the chart and wider: drawn at its design size.
    ChartCanvas *canvas = w->Canvas();
    frame.resize(frame.width(), frame.height() + canvas->sizeHint().height() - canvas->height());
    QTest::qWait(100);
    ASSERT_EQ(canvas->height(), canvas->sizeHint().height());
    ASSERT_EQ(canvas->ChartRect().size(), canvas->sizeHint());
    w->SelectCell(42, 1); // ẽ, whose tilde read as a bar
    QTest::qWait(50);

    const QString file96 = SaveScreenshot(&frame, QStringLiteral("chart-diacritics-96dpi"));
    QImage twice(frame.size() * 2, QImage::Format_ARGB32_Premultiplied);
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::white);
    frame.render(&twice);
    const QString file192 = QFileInfo(file96).absolutePath() + QStringLiteral("/chart-diacritics-192dpi.png");
    ASSERT_TRUE(twice.save(file192));

    // The selected cell is in the highlight colour where the canvas says it
    // is, in both pictures.
    const QColor highlight = w->palette().color(QPalette::Highlight);
    const QPoint corner = canvas->mapTo(&frame, canvas->CellRect(42).topLeft() + QPoint(2, 2));
    const QImage one(file96);
    const QImage two(file192);
    ASSERT_EQ(two.size(), one.size() * 2);
    EXPECT_EQ(one.pixelColor(corner * (double(one.width()) / frame.width())), highlight);
    EXPECT_EQ(two.pixelColor(corner * 2), highlight);
    frame.close();
}

TEST(Screenshots, ConsonantChartFromTheMainMenu)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(UseShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(UseBuiltSamples(dir));
    MainWindow frame;
    frame.TempFolderOverride = dir.path(QStringLiteral("tmp"));
    ASSERT_TRUE(frame.Startup());
    frame.MenuWindow()->lnkChart_Click(0);
    QTest::qWait(200);
    auto *w = dynamic_cast<ChartWindow *>(frame.ActiveChild());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Name(), QStringLiteral("frmDispCon"));
    QTest::mouseMove(w->Canvas(), w->Canvas()->CellRect(33).center());
    QTest::qWait(50);
    EXPECT_EQ(frame.StatusText(), QStringLiteral("Voiceless postalveolar fricative - (as in shy)"));
    SaveScreenshot(&frame, QStringLiteral("frame-consonant-chart"));
    frame.close();
}

// The consonant chart maximised in frames of common screen sizes: it grows to
// fill the window, text and all. The larger frame may exceed the test
// display; X lets a window be larger than its screen, and the picture is
// taken from the widgets, not from the display.
TEST(Screenshots, ConsonantChartFillsLargeFrames)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(UseShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(UseBuiltSamples(dir));
    for (const QSize &size : {QSize(1280, 1024), QSize(1920, 1080)}) {
        const QString name = QStringLiteral("frame-consonants-%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        MainWindow frame;
        frame.resize(size);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        auto *w = dynamic_cast<ChartWindow *>(frame.OpenChildWindow(QStringLiteral("frmDispCon")));
        ASSERT_TRUE(w);
        w->SelectCell(33, 1);
        QTest::qWait(100);
        ASSERT_EQ(frame.size(), size);
        ChartCanvas *canvas = w->Canvas();
        const QSize viewport = frame.Workspace()->viewport()->size();
        // The maximised chart window takes the whole workspace...
        EXPECT_LE(viewport.width() - canvas->width(), 4);
        EXPECT_LE(viewport.height() - canvas->height(), 4);
        // ...and the chart as much of it as its proportions allow.
        const QRect chart = canvas->ChartRect();
        EXPECT_TRUE(canvas->width() - chart.width() <= 3 || canvas->height() - chart.height() <= 3)
            << chart.width() << "x" << chart.height() << " in " << canvas->width() << "x" << canvas->height();
        EXPECT_TRUE(canvas->rect().contains(chart));
        // The last cell lies well beyond where it is at design size.
        const ChartPainter designSize(canvas->Model(), ChartMapping::Scaled(1, giTwipsPerPixelX, giTwipsPerPixelY), {});
        const QRect last = canvas->CellRect(83);
        EXPECT_GT(last.right(), designSize.CellRect(83).right() * 3 / 2);
        EXPECT_GT(last.bottom(), designSize.CellRect(83).bottom() * 3 / 2);
        EXPECT_TRUE(chart.contains(last));

        const QString file = SaveScreenshot(&frame, name);
        const QImage img(file);
        ASSERT_FALSE(img.isNull());
        // The selected cell is in the highlight colour where the canvas says it is.
        const double scale = double(img.width()) / frame.width();
        const QPoint corner = canvas->mapTo(&frame, canvas->CellRect(33).topLeft() + QPoint(3, 3));
        EXPECT_EQ(img.pixelColor(QPointF(corner * scale).toPoint()), w->palette().color(QPalette::Highlight));
        frame.close();
    }
}

// Each chart and drawing as Export Chart writes it (PNG, and the PDF's page
// rendered by pdftoppm) and as printed (the PDF printer's page), for a person
// to check that the whole drawing is there and its lines whole.
TEST(Screenshots, ChartExportsAndPrintedPages)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(UseShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(UseBuiltSamples(dir));
    MainWindow frame;
    frame.resize(1000, 760);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QString shots = QFileInfo(SaveScreenshot(&frame, QStringLiteral("export-frame"))).absolutePath();
    QString target;
    ChartOutput::ChooseExportFile = [&](QWidget *, const QString &, QString *) { return target; };
    const auto pngFactorDialog = ChartOutput::ChoosePngFactor;
    ChartOutput::ChoosePngFactor = [](QWidget *, double *) { return true; };
    ChartOutput::ChoosePrinter = [&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(target);
        return true;
    };
    const auto page = [&](const QString &pdf, const QString &stem) {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                             QStringLiteral("-singlefile"), pdf, shots + QLatin1Char('/') + stem});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_TRUE(QFile::exists(shots + QLatin1Char('/') + stem + QStringLiteral(".png")));
    };
    for (const char *name : {"frmDispCon", "frmDispVow", "frmDispDia", "frmDispSSeg", "frmDiagArtrs", "frmDiagPtArtn"}) {
        SCOPED_TRACE(name);
        QuilletChild *w = frame.OpenChildWindow(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        QApplication::processEvents();
        const QString stem = QStringLiteral("export-") + QString::fromLatin1(name);
        target = shots + QLatin1Char('/') + stem + QStringLiteral(".png");
        w->ExportChart();
        EXPECT_FALSE(QImage(target).isNull());
        target = dir.path(QStringLiteral("export.pdf"));
        w->ExportChart();
        page(target, stem + QStringLiteral("-pdf"));
        target = dir.path(QStringLiteral("printed.pdf"));
        w->QuilletPrint(true, false);
        page(target, stem + QStringLiteral("-printed"));
        frame.CloseChild(w);
        QApplication::processEvents();
    }
    ChartOutput::ChooseExportFile = nullptr;
    ChartOutput::ChoosePngFactor = pngFactorDialog;
    ChartOutput::ChoosePrinter = nullptr;
}
