// A chart without a window: where its cells lie and which one is under a
// point, and the same chart drawn into images at several scales.
#include "charts/ChartModel.h"
#include "charts/ChartPainter.h"
#include "charts/ChartImages.h"

#include <QImage>
#include <algorithm>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

// Readable rectangles in failure messages.
void printTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

ChartDescription consonants()
{
    QString error;
    const std::optional<ChartDescription> desc =
        ChartDescription::load(QStringLiteral(":/charts/consonants.chart"), &error);
    EXPECT_TRUE(desc) << error.toStdString();
    return desc.value_or(ChartDescription());
}

// The bounds of whatever in the rectangle is not the background colour.
QRect inkBox(const QImage &img, const QRect &r, const QColor &background)
{
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

int countOf(const QImage &img, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        n += int(std::count(line, line + img.width(), colour.rgb()));
    }
    return n;
}

// Each edge of the doubled rectangle within a pixel of twice the edge at scale 1.
void expectDoubled(const QRect &one, const QRect &two)
{
    EXPECT_LE(std::abs(two.left() - 2 * one.left()), 1);
    EXPECT_LE(std::abs(two.top() - 2 * one.top()), 1);
    EXPECT_LE(std::abs((two.left() + two.width()) - 2 * (one.left() + one.width())), 1);
    EXPECT_LE(std::abs((two.top() + two.height()) - 2 * (one.top() + one.height())), 1);
}

} // namespace

TEST(ChartPainter, CellsAndTheChartAtTwiceTheScaleAreTwiceAsLarge)
{
    const ChartModel model(consonants());
    ASSERT_EQ(model.cellCount(), 85);
    const ChartPainter one(model, ChartMapping::scaled(1), testPalette());
    const ChartPainter two(model, ChartMapping::scaled(2), testPalette());
    EXPECT_EQ(one.chartRect(), QRect(0, 0, 599, 418)); // 8985 x 6270 twips at 15 to the pixel
    expectDoubled(one.chartRect(), two.chartRect());
    for (int i = 0; i < model.cellCount(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(one.cellRect(i).isEmpty());
        expectDoubled(one.cellRect(i), two.cellRect(i));
    }
    for (const ChartItem &item : model.items()) {
        SCOPED_TRACE(item.family.toStdString() + " " + std::to_string(item.index));
        expectDoubled(one.itemRect(item), two.itemRect(item));
    }
}

TEST(ChartPainter, SelectedCellIsHighlightedInItsPlaceAtEveryScale)
{
    ChartModel model(consonants());
    model.setCellColours(33, SymbolLabel::Colours::Selected);
    const QPalette pal = testPalette();
    const ChartPainter one(model, ChartMapping::scaled(1), pal);
    const QPoint inside = one.cellRect(33).topLeft() + QPoint(2, 2);
    const QPoint neighbour = one.cellRect(32).topLeft() + QPoint(2, 2);
    const QPoint leftOfIt = one.cellRect(33).topLeft() + QPoint(-3, 2);
    for (int factor : {1, 2, 3}) {
        SCOPED_TRACE(factor);
        const QImage img = draw(model, factor);
        EXPECT_EQ(countOf(img, Qt::magenta), 0); // the chart's background covers the paper
        EXPECT_EQ(img.pixelColor(inside * factor), pal.color(QPalette::Highlight));
        EXPECT_EQ(img.pixelColor(neighbour * factor), pal.color(QPalette::Button));
        EXPECT_NE(img.pixelColor(leftOfIt * factor), pal.color(QPalette::Highlight));
    }
}

TEST(ChartPainter, TextGrowsWithTheScale)
{
    const ChartModel model(consonants());
    const QColor paper = testPalette().color(QPalette::Button);
    const QImage imageOne = draw(model, 1);
    const QImage imageTwo = draw(model, 2);
    const ChartPainter painterOne(model, ChartMapping::scaled(1), {});
    const ChartPainter painterTwo(model, ChartMapping::scaled(2), {});
    // A plain cell, a cell in a frame and an auto-sized one.
    for (int cell : {0, 60, 83}) {
        SCOPED_TRACE(cell);
        const QRect one = inkBox(imageOne, painterOne.cellRect(cell), paper);
        const QRect two = inkBox(imageTwo, painterTwo.cellRect(cell), paper);
        ASSERT_FALSE(one.isEmpty());
        // Glyphs are hinted at each size, so a pixel or two either way.
        EXPECT_NEAR(two.width(), 2 * one.width(), 3);
        EXPECT_NEAR(two.height(), 2 * one.height(), 3);
    }
}

TEST(ChartPainter, DeviceResolutionDoesNotChangeTheDrawing)
{
    // A printer reports a resolution of its own; at the same pixels per twip
    // the picture must come out as on the screen, text included.
    const ChartModel model(consonants());
    const QImage screen = draw(model, 2);
    const QImage printer = draw(model, 2, 300);
    ASSERT_EQ(printer.logicalDpiY(), 300);
    ASSERT_EQ(screen.size(), printer.size());
    int differing = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            differing += screen.pixel(x, y) != printer.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

TEST(ChartModel, CellAtFindsTheTopmostEnabledVisibleCell)
{
    // Cell 1 overlaps the right half of cell 0; cell 3 sits in frame F.
    const std::optional<ChartDescription> desc = ChartDescription::parse(QStringLiteral(
        "chart 3000 2000\n"
        "frame F 1000 0 1500 1500 \"F\"\n"
        "cell 0 0 0 600 300 sym=\"p\"\n"
        "cell 1 300 0 600 300 sym=\"b\"\n"
        "cell 2 0 600 600 300 disabled sym=\"t\"\n"
        "cell 3 100 100 600 300 in=F sym=\"d\"\n"));
    ASSERT_TRUE(desc);
    struct Case {
        const char *what;
        std::function<void(ChartModel &)> change;
        QPointF at;
        int expect;
    };
    const auto none = [](ChartModel &) {};
    const Case cases[] = {
        {"alone", none, {100, 100}, 0},
        {"the later of two overlapping cells", none, {400, 100}, 1},
        {"a front cell before one behind",
         [](ChartModel &m) { m.cell(1).behind = true; }, {400, 100}, 0},
        {"a cell behind where nothing is in front",
         [](ChartModel &m) { m.cell(1).behind = true; }, {700, 100}, 1},
        {"the left and top edges", none, {0, 0}, 0},
        {"not the right edge", none, {900, 100}, -1},
        {"not the bottom edge", none, {100, 300}, -1},
        {"a disabled cell", none, {100, 700}, -1},
        {"a hidden cell", [](ChartModel &m) { m.cell(0).visible = false; }, {100, 100}, -1},
        {"in its frame, relative to it", none, {1150, 150}, 3},
        {"not where it would be outside the frame", none, {150, 150}, 0},
        {"not in a hidden frame",
         [](ChartModel &m) { m.setFamilyVisible(QStringLiteral("F"), false); }, {1150, 150}, -1},
        {"the background", none, {2900, 1900}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChartModel model(*desc);
        c.change(model);
        EXPECT_EQ(model.cellAt(c.at), c.expect);
    }
}

TEST(ChartModel, ChangesAreAnnounced)
{
    ChartModel model(consonants());
    int changed = 0;
    QList<int> cells;
    QObject::connect(&model, &ChartModel::changed, [&] { ++changed; });
    QObject::connect(&model, &ChartModel::cellChanged, [&](int i) { cells << i; });
    model.setCellColours(5, SymbolLabel::Colours::Selected);
    model.setCellColours(-1, SymbolLabel::Colours::Selected); // no cell: nothing to redraw
    EXPECT_EQ(cells, QList<int>{5});
    EXPECT_EQ(model.cell(5).colourState, SymbolLabel::Colours::Selected);
    model.setFamilyVisible(QStringLiteral("Line1"), false);
    EXPECT_EQ(changed, 1);
    for (const ChartItem *line : model.family(QStringLiteral("Line1")))
        EXPECT_FALSE(line->visible);
    // A mark over a cell takes the cell's place, in the cell's frame.
    model.showMarkOver(QStringLiteral("lblSmile"), 83);
    EXPECT_EQ(changed, 2);
    const ChartItem *smile = model.item(QStringLiteral("lblSmile"));
    ASSERT_TRUE(smile);
    EXPECT_TRUE(smile->visible);
    EXPECT_EQ(smile->container, QStringLiteral("Frame2"));
    EXPECT_EQ(model.itemRectTwips(*smile), model.cellRectTwips(83));
}

TEST(ChartModel, ChangesStayInTheirModel)
{
    // Windows of a chart share one description read once per run: what one
    // window changes must reach neither the description nor the others.
    const ChartDescription desc = consonants();
    const QString smile = QStringLiteral("lblSmile");
    const struct {
        const char *what;
        std::function<void(ChartModel &)> change;
    } changes[] = {
        {"an item", [&](ChartModel &m) { m.item(smile)->visible = true; }},
        {"a family", [&](ChartModel &m) { m.family(smile).front()->visible = true; }},
        {"a cell", [](ChartModel &m) { m.cell(5).colourState = SymbolLabel::Colours::Selected; }},
        {"the cells", [](ChartModel &m) { m.cells()[5].colourState = SymbolLabel::Colours::Selected; }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        ChartModel changed(desc);
        c.change(changed);
        const ChartModel fresh(desc);
        ASSERT_TRUE(fresh.item(smile));
        EXPECT_FALSE(fresh.item(smile)->visible);
        EXPECT_EQ(fresh.cell(5).colourState, SymbolLabel::Colours::Normal);
    }
}
