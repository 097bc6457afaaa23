// The two vocal tract drawings: opened from the main menu, their menus,
// the copy (no background choice) and the printed page.
#include "ChartWindowFixture.h"
#include "app/ui/frmMenu.h"
#include "charts/ui/ChartOutput.h"
#include "charts/ui/DiagramWindow.h"

#include <QClipboard>
#include <QPrinter>
#include <QProcess>

namespace {

QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page rendered in grey at 50 dpi.
QImage PageImage(const QString &pdf, const QString &stem)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-singlefile"), pdf, stem});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".pgm"));
}

} // namespace

TEST_F(ChartWindowFixture, DiagramsOpenFromTheMainMenuAndPrintAndCopyTheirDrawing)
{
    struct Case {
        int link;
        const char *name;
        const char *caption;
        const char *title;
        QSize picture;
    };
    const Case cases[] = {
        {9, "frmDiagArtrs", "Articulators", "Articulators", QSize(302, 292)},
        {10, "frmDiagPtArtn", "Place of Articulation", "Points of Articulation", QSize(369, 356)},
    };
    auto *menu = new frmMenu();
    frame->AddChild(menu);
    const QString pdf = dir.path(QStringLiteral("printed.pdf"));
    ChartOutput::ChoosePrinter = [pdf](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frame->BringForward(menu);
        menu->lnkChart_Click(c.link);
        auto *w = dynamic_cast<DiagramWindow *>(frame->ActiveChild());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Name(), QString::fromLatin1(c.name));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(frame->Button(QStringLiteral("Exit"))->isVisible());
        EXPECT_FALSE(frame->Button(QStringLiteral("PlayOnly"))->isVisible());
        EXPECT_FALSE(frame->mnuTestAction->isEnabled());
        EXPECT_TRUE(frame->mnuExportBitmap->isVisible());
        EXPECT_TRUE(frame->mnuPrint[0]->isVisible());
        EXPECT_FALSE(frame->mnuBkgrdColor[1]->isEnabled());

        // The copy is the drawing at its screen size, whatever the colour choice.
        frame->mnuBkgrdColor[0]->trigger();
        const QImage copy = QApplication::clipboard()->image();
        EXPECT_EQ(copy.size(), c.picture);
        w->QuilletPrint(false, true);
        EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(copy.format()), copy);
        // Line art: white paper with black lines on it.
        int black = 0;
        for (int y = 0; y < copy.height(); ++y)
            for (int x = 0; x < copy.width(); ++x)
                black += qGray(copy.pixel(x, y)) < 64;
        EXPECT_GT(black, 500);
        EXPECT_EQ(copy.pixelColor(0, 0), QColor(Qt::white));

        frame->mnuPrint[0]->trigger();
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Chart:"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title)));
        // The drawing is on the page under the title lines (its labels are
        // drawn as outlines, so they are not in the page's text).
        const QImage page = PageImage(pdf, dir.path(QStringLiteral("page")));
        ASSERT_FALSE(page.isNull());
        int ink = 0;
        for (int y = page.height() / 8; y < page.height() / 2; ++y)
            for (int x = 0; x < page.width() / 2; ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(ink, 300);

        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(IsOpen(QString::fromLatin1(c.name)));
        EXPECT_TRUE(frame->mnuBkgrdColor[1]->isEnabled());
    }
    ChartOutput::ChoosePrinter = nullptr;
}
