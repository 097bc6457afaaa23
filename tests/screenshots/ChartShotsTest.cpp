// Pictures of the four IPA charts, each with a cell selected, for a person
// to compare with the layout tables and the official IPA chart.
#include "app/basGlobals.h"
#include "app/basIni.h"
#include "app/ui/frmMenu.h"
#include "app/ui/mdiQuilletCharts.h"
#include "charts/ui/ChartWindow.h"
#include "support/Screenshot.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

TEST(Screenshots, IpaCharts)
{
    TempProgramFolder dir;
    QFile shipped(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    dir.write(QStringLiteral("Quillet.ini"), shipped.readAll());
    WriteIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));
    mdiQuilletCharts frame;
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

TEST(Screenshots, ConsonantChartFromTheMainMenu)
{
    TempProgramFolder dir;
    QFile shipped(QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    dir.write(QStringLiteral("Quillet.ini"), shipped.readAll());
    WriteIni(QStringLiteral("Settings"), QStringLiteral("NewUserAdvice"), QStringLiteral("0"));
    mdiQuilletCharts frame;
    frame.TempFolderOverride = dir.path(QStringLiteral("tmp"));
    ASSERT_TRUE(frame.Startup());
    frame.MainMenu()->lnkChart_Click(0);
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
