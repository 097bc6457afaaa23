// The two vocal tract drawings: opened from the main menu, their menus,
// the copy (no background choice) and the printed page.
#include "ChartWindowFixture.h"
#include "shell/MainMenu.h"
#include "charts/ui/ChartOutput.h"
#include "charts/ui/DiagramWindow.h"

#include <QClipboard>
#include <QPrinter>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>

namespace {

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page rendered in grey at 50 dpi.
QImage pageImage(const QString &pdf, const QString &stem)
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
        const char *label; // one of the names in the drawing
    };
    const Case cases[] = {
        {9, "frmDiagArtrs", "Articulators", "Articulators", QSize(302, 292), "Nasal Cavity"},
        {10, "frmDiagPtArtn", "Place of Articulation", "Points of Articulation", QSize(369, 356), "palatal-alveolar"},
    };
    auto *menu = new MainMenu();
    frame->addChild(menu);
    const QString pdf = dir.path(QStringLiteral("printed.pdf"));
    ChartOutput::choosePrinter = [pdf](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frame->bringForward(menu);
        menu->chartLinkClicked(c.link);
        auto *w = dynamic_cast<DiagramWindow *>(frame->activeChild());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->name(), QString::fromLatin1(c.name));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_TRUE(frame->button(QStringLiteral("Exit"))->isVisible());
        EXPECT_FALSE(frame->button(QStringLiteral("PlayOnly"))->isVisible());
        EXPECT_FALSE(frame->testAction->isEnabled());
        EXPECT_TRUE(frame->exportBitmapAction->isVisible());
        EXPECT_TRUE(frame->printAction[0]->isVisible());
        EXPECT_FALSE(frame->bkgrdColorAction[1]->isEnabled());

        // The copy is the drawing at its screen size, whatever the colour choice.
        frame->bkgrdColorAction[0]->trigger();
        const QImage copy = QApplication::clipboard()->image();
        EXPECT_EQ(copy.size(), c.picture);
        w->quilletPrint(false, true);
        EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(copy.format()), copy);
        // Line art: white paper with black lines on it.
        int black = 0;
        for (int y = 0; y < copy.height(); ++y)
            for (int x = 0; x < copy.width(); ++x)
                black += qGray(copy.pixel(x, y)) < 64;
        EXPECT_GT(black, 500);
        EXPECT_EQ(copy.pixelColor(0, 0), QColor(Qt::white));

        frame->printAction[0]->trigger();
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Chart:"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title)));
        // The drawing's names are text on the page, though drawn as outlines.
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.label))) << text.toStdString();
        // The drawing is on the page under the title lines.
        const QImage page = pageImage(pdf, dir.path(QStringLiteral("page")));
        ASSERT_FALSE(page.isNull());
        int ink = 0;
        for (int y = page.height() / 8; y < page.height() / 2; ++y)
            for (int x = 0; x < page.width() / 2; ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(ink, 300);

        QTest::keyClick(w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(isOpen(QString::fromLatin1(c.name)));
        EXPECT_TRUE(frame->bkgrdColorAction[1]->isEnabled());
    }
    ChartOutput::choosePrinter = nullptr;
}

namespace {

// The drawing with some of its groups of elements left out: the figure,
// the leader lines or the names.
QImage drawDiagram(const QString &resource, bool figure, bool leaders, bool names, double factor)
{
    QFile file(resource);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString svg = QString::fromUtf8(file.readAll());
    const auto drop = [&svg](const QString &opening) {
        const int from = svg.indexOf(opening);
        EXPECT_GE(from, 0) << opening.toStdString();
        const int to = svg.indexOf(QStringLiteral("</g>"), from);
        svg.remove(from, to + 4 - from);
    };
    if (!figure)
        drop(QStringLiteral("<g fill=\"none\" stroke="));
    if (!leaders)
        drop(QStringLiteral("<g stroke="));
    if (!names)
        drop(QStringLiteral("<g fill=\"#000000\">"));
    QSvgRenderer renderer(svg.toUtf8());
    EXPECT_TRUE(renderer.isValid());
    QImage img((QSizeF(renderer.defaultSize()) * factor).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    return img;
}

bool ink(const QImage &img, int x, int y)
{
    return img.rect().contains(x, y) && qGray(img.pixel(x, y)) < 160;
}

// The white area reached from the seed without crossing ink or going
// below the bottom line.
QImage flood(const QImage &img, QPoint seed, int bottom)
{
    QImage reached(img.size(), QImage::Format_RGB32);
    reached.fill(Qt::black);
    std::vector<QPoint> todo{seed};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (!img.rect().contains(p) || p.y() >= bottom || ink(img, p.x(), p.y()) || reached.pixel(p) != qRgb(0, 0, 0))
            continue;
        reached.setPixel(p, qRgb(255, 255, 255));
        todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
    }
    return reached;
}

} // namespace

// Each name in the drawings is clear of every line (no leader line runs
// through "Nasal Cavity" or "palatal-alveolar"), and the oesophagus behind
// the larynx stays open to the throat above it.
TEST(Diagrams, NamesClearOfTheLinesAndTheOesophagusOpen)
{
    constexpr double kFactor = 2.0;
    for (const char *resource : {":/diagrams/articulators.svg", ":/diagrams/places-of-articulation.svg"}) {
        SCOPED_TRACE(resource);
        const QString name = QString::fromLatin1(resource);
        const QImage names = drawDiagram(name, false, false, true, kFactor);
        const QImage strokes = drawDiagram(name, true, true, false, kFactor);
        QRect touching;
        for (int y = 0; y < names.height(); ++y)
            for (int x = 0; x < names.width(); ++x) {
                if (!ink(names, x, y))
                    continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (ink(strokes, x + dx, y + dy))
                            touching |= QRect(x, y, 1, 1);
            }
        EXPECT_TRUE(touching.isEmpty()) << "a line touches a name at " << touching.x() / kFactor << ","
                                        << touching.y() / kFactor << " to " << touching.right() / kFactor << ","
                                        << touching.bottom() / kFactor << " (drawing units)";
        // The figure alone, the open ends at its foot closed: from between
        // the back of the larynx and the back wall of the throat, low down,
        // to the throat above the larynx.
        const QImage figure = drawDiagram(name, true, false, false, kFactor);
        const QImage open = flood(figure, (QPointF(399, 550) * kFactor).toPoint(), int(565 * kFactor));
        EXPECT_EQ(open.pixel((QPointF(385, 440) * kFactor).toPoint()), qRgb(255, 255, 255))
            << "the oesophagus is closed off";
    }
}
