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
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(useBuiltSamples(dir));
    MainWindow frame;
    frame.resize(twipsToPixelsX(9105), twipsToPixelsY(6645));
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
        auto *w = dynamic_cast<ChartWindow *>(frame.openChildWindow(QString::fromLatin1(c.name)));
        ASSERT_TRUE(w);
        w->selectCell(c.cell, 1);
        QTest::qWait(100);
        const QString file = saveScreenshot(w, QString::fromLatin1(c.file));
        const QImage img(file);
        ASSERT_FALSE(img.isNull());
        // The selected cell is drawn in the highlight colour.
        const double scale = double(img.width()) / w->width();
        const QPoint corner = w->canvas()->mapTo(w, w->canvas()->cellRect(c.cell).topLeft() + QPoint(1, 1));
        EXPECT_EQ(img.pixelColor(QPointF(corner * scale).toPoint() + QPoint(1, 1)), w->palette().color(QPalette::Highlight));
        frame.closeChild(w);
        QApplication::processEvents();
    }
}

// The diacritics chart at its design size as a 96 dpi screen shows it, and
// as a 192 dpi screen draws the same window (twice the pixels each way),
// for a person to check that every mark can be seen.
TEST(Screenshots, DiacriticChartAt96And192Dpi)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(useBuiltSamples(dir));
    MainWindow frame;
    frame.resize(900, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto *w = dynamic_cast<ChartWindow *>(frame.openChildWindow(QStringLiteral("frmDispDia")));
    ASSERT_TRUE(w);
    QTest::qWait(100);
    // As tall as the chart and wider: drawn at its design size.
    ChartCanvas *canvas = w->canvas();
    frame.resize(frame.width(), frame.height() + canvas->sizeHint().height() - canvas->height());
    QTest::qWait(100);
    ASSERT_EQ(canvas->height(), canvas->sizeHint().height());
    ASSERT_EQ(canvas->chartRect().size(), canvas->sizeHint());
    w->selectCell(42, 1); // ẽ, whose tilde read as a bar
    QTest::qWait(50);

    const QString file96 = saveScreenshot(&frame, QStringLiteral("chart-diacritics-96dpi"));
    QImage twice(frame.size() * 2, QImage::Format_ARGB32_Premultiplied);
    twice.setDevicePixelRatio(2);
    twice.fill(Qt::white);
    frame.render(&twice);
    const QString file192 = QFileInfo(file96).absolutePath() + QStringLiteral("/chart-diacritics-192dpi.png");
    ASSERT_TRUE(twice.save(file192));

    // The selected cell is in the highlight colour where the canvas says it
    // is, in both pictures.
    const QColor highlight = w->palette().color(QPalette::Highlight);
    const QPoint corner = canvas->mapTo(&frame, canvas->cellRect(42).topLeft() + QPoint(2, 2));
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
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(useBuiltSamples(dir));
    MainWindow frame;
    frame.tempFolderOverride = dir.path(QStringLiteral("tmp"));
    ASSERT_TRUE(frame.startup());
    frame.menuWindow()->chartLinkClicked(0);
    QTest::qWait(200);
    auto *w = dynamic_cast<ChartWindow *>(frame.activeChild());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->name(), QStringLiteral("frmDispCon"));
    QTest::mouseMove(w->canvas(), w->canvas()->cellRect(33).center());
    QTest::qWait(50);
    EXPECT_EQ(frame.statusText(), QStringLiteral("Voiceless postalveolar fricative - (as in shy)"));
    saveScreenshot(&frame, QStringLiteral("frame-consonant-chart"));
    frame.close();
}

// The consonant chart maximised in frames of common screen sizes: it grows to
// fill the window, text and all. The larger frame may exceed the test
// display; X lets a window be larger than its screen, and the picture is
// taken from the widgets, not from the display.
TEST(Screenshots, ConsonantChartFillsLargeFrames)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(useBuiltSamples(dir));
    for (const QSize &size : {QSize(1280, 1024), QSize(1920, 1080)}) {
        const QString name = QStringLiteral("frame-consonants-%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(name.toStdString());
        MainWindow frame;
        frame.resize(size);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        auto *w = dynamic_cast<ChartWindow *>(frame.openChildWindow(QStringLiteral("frmDispCon")));
        ASSERT_TRUE(w);
        w->selectCell(33, 1);
        QTest::qWait(100);
        ASSERT_EQ(frame.size(), size);
        ChartCanvas *canvas = w->canvas();
        const QSize viewport = frame.workspace()->viewport()->size();
        // The maximised chart window takes the whole workspace...
        EXPECT_LE(viewport.width() - canvas->width(), 4);
        EXPECT_LE(viewport.height() - canvas->height(), 4);
        // ...and the chart as much of it as its proportions allow.
        const QRect chart = canvas->chartRect();
        EXPECT_TRUE(canvas->width() - chart.width() <= 3 || canvas->height() - chart.height() <= 3)
            << chart.width() << "x" << chart.height() << " in " << canvas->width() << "x" << canvas->height();
        EXPECT_TRUE(canvas->rect().contains(chart));
        // The last cell lies well beyond where it is at design size.
        const ChartPainter designSize(canvas->model(), ChartMapping::scaled(1, appContext().twipsPerPixelX, appContext().twipsPerPixelY), {});
        const QRect last = canvas->cellRect(83);
        EXPECT_GT(last.right(), designSize.cellRect(83).right() * 3 / 2);
        EXPECT_GT(last.bottom(), designSize.cellRect(83).bottom() * 3 / 2);
        EXPECT_TRUE(chart.contains(last));

        const QString file = saveScreenshot(&frame, name);
        const QImage img(file);
        ASSERT_FALSE(img.isNull());
        // The selected cell is in the highlight colour where the canvas says it is.
        const double scale = double(img.width()) / frame.width();
        const QPoint corner = canvas->mapTo(&frame, canvas->cellRect(33).topLeft() + QPoint(3, 3));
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
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    ASSERT_NO_FATAL_FAILURE(useBuiltSamples(dir));
    MainWindow frame;
    frame.resize(1000, 760);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const QString shots = QFileInfo(saveScreenshot(&frame, QStringLiteral("export-frame"))).absolutePath();
    QString target;
    ChartOutput::chooseExportFile = [&](QWidget *, const QString &, QString *) { return target; };
    const auto pngFactorDialog = ChartOutput::choosePngFactor;
    ChartOutput::choosePngFactor = [](QWidget *, double *) { return true; };
    ChartOutput::choosePrinter = [&](QPrinter &printer, QWidget *) {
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
        QuilletChild *w = frame.openChildWindow(QString::fromLatin1(name));
        ASSERT_TRUE(w);
        QApplication::processEvents();
        const QString stem = QStringLiteral("export-") + QString::fromLatin1(name);
        target = shots + QLatin1Char('/') + stem + QStringLiteral(".png");
        w->exportChart();
        EXPECT_FALSE(QImage(target).isNull());
        target = dir.path(QStringLiteral("export.pdf"));
        w->exportChart();
        page(target, stem + QStringLiteral("-pdf"));
        target = dir.path(QStringLiteral("printed.pdf"));
        w->quilletPrint(true, false);
        page(target, stem + QStringLiteral("-printed"));
        frame.closeChild(w);
        QApplication::processEvents();
    }
    ChartOutput::chooseExportFile = nullptr;
    ChartOutput::choosePngFactor = pngFactorDialog;
    ChartOutput::choosePrinter = nullptr;
}
