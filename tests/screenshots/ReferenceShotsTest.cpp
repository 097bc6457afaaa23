// Pictures of the Americanist reference charts and the two drawings in the frame and of a
// printed chart page (the PDF rendered with pdftoppm), for a person to look
// at.
#include "foundation/ApplicationContext.h"
#include "foundation/SettingsFile.h"
#include "shell/MainWindow.h"
#include "charts/ui/ChartOutput.h"
#include "charts/ui/ChartWindow.h"
#include "charts/ui/StaticChartWindow.h"
#include "support/Screenshot.h"
#include "support/ShippedSettings.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(Screenshots, AmericanistCharts)
{
    TempProgramFolder dir;
    MainWindow frame;
    // 12000 twips square gives the frame room to show each chart whole.
    frame.resize(twipsToPixelsX(12000), twipsToPixelsY(12000));
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const struct {
        const char *name;
        const char *file;
        // A tab of −1 leaves the window's default tab; only StaticChartWindow tabs are switched.
        int tab;
    } charts[] = {{"frmDispAmerCon", "americanist-consonants-stops", 0},
                  {"frmDispAmerCon", "americanist-consonants-fricatives", 4},
                  {"frmDispAmerCon2", "americanist-ipa-consonants", -1},
                  {"frmDispAmerVow", "americanist-vowels", -1},
                  {"frmDispAmerVow2", "americanist-ipa-vowels", -1},
                  {"frmDispAmerDia2", "americanist-ipa-diacritics", -1},
                  {"frmDispAmerOther2", "americanist-ipa-other", -1},
                  {"frmDiagArtrs", "diagram-articulators", -1},
                  {"frmDiagPtArtn", "diagram-places-of-articulation", -1}};
    for (const auto &c : charts) {
        SCOPED_TRACE(c.file);
        QuilletChild *child = frame.openChildWindow(QString::fromLatin1(c.name));
        ASSERT_TRUE(child);
        if (auto *w = dynamic_cast<StaticChartWindow *>(child); w && c.tab >= 0)
            w->tabs()->setCurrentIndex(c.tab);
        QTest::qWait(100);
        const QImage img(saveScreenshot(&frame, QString::fromLatin1(c.file)));
        ASSERT_FALSE(img.isNull());
    }
}

TEST(Screenshots, PrintedConsonantChart)
{
    TempProgramFolder dir;
    ASSERT_NO_FATAL_FAILURE(useShippedSettings(dir));
    MainWindow frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto *w = dynamic_cast<ChartWindow *>(frame.openChildWindow(QStringLiteral("frmDispCon")));
    ASSERT_TRUE(w);
    const QString pdf = dir.path(QStringLiteral("page.pdf"));
    // Instead of asking for a printer, the hook sends the output to a PDF at the given path and
    // reports success.
    ChartOutput::choosePrinter = [pdf](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    w->quilletPrint(true, false);
    // The hook is reset at once so later printing is not redirected.
    ChartOutput::choosePrinter = nullptr;
    // Pictures go to QUILLET_SHOT_DIR, or to screenshots under the current folder when that is
    // unset.
    QString shots = qEnvironmentVariable("QUILLET_SHOT_DIR");
    if (shots.isEmpty())
        shots = QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    QProcess p;
    // Renders the first page only, at 100 dpi, into printed-consonants.png.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                         QStringLiteral("-singlefile"), pdf, shots + QStringLiteral("/printed-consonants")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    const QImage page(shots + QStringLiteral("/printed-consonants.png"));
    ASSERT_FALSE(page.isNull());
    // A width smaller than the height shows the page came out portrait.
    EXPECT_LT(page.width(), page.height());
}
