// The answer board on the chart model: the brief layout's rows computed from
// the design arithmetic, and the restore putting back exactly what was there.
#include "listening/ChartTestLayout.h"

#include "charts/ChartModel.h"
#include "listening/TestSession.h"
#include "listening/TestGroups.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Whole twips, ties to even.
int r(double v) { return int(std::nearbyint(v)); }
// Rows needed at ten cells a row, rounded up: rows(13) = 2, rows(58) = 6, rows(9) = 1.
int rows(int n) { return (n + 9) / 10; }

// Only "Vow" loads the vowel chart; any other text gives the consonant chart. Each call builds a
// fresh model from the design, so every case starts unaltered.
ChartModel chart(const QString &chartText)
{
    const QString file = chartText == QLatin1String("Vow") ? QStringLiteral(":/charts/vowels.chart")
                                                        : QStringLiteral(":/charts/consonants.chart");
    return ChartModel(*ChartDescription::load(file));
}

// Row 0 of results starts all 2 for the current pass. Row 1 holds the previous pass, or all 2 when
// none is given. A 1 in row 1 marks a cell the brief layout leaves out, as expectRows and the
// retest case rely on.
TestSession startOn(const QString &group, int layout, const QVector<int8_t> &previous = {})
{
    TestSession session;
    session.group = group;
    session.layout = int16_t(layout);
    session.items = testGroups().value(group);
    const auto n = session.items.size();
    session.results = {QVector<int8_t>(n, 2), previous.isEmpty() ? QVector<int8_t>(n, 2) : previous};
    session.item = 0;
    return session;
}

// Where a group of asked cells starts: the container is "" for the chart itself, or a frame's
// name, with the top-left of its first cell.
struct Block {
    QString container;
    int left;
    int top;
};

// The expected place of every asked cell: blocks in item order, ten a row.
void expectRows(const ChartModel &chart, const TestSession &session, const QVector<Block> &blocks)
{
    // Counts the cells already placed in each container. The k-th cell goes to column k % 10 and
    // row k / 10, each step 315 across and 425 down. For example, k = 12 lands 630 right of and
    // 425 below the block's start.
    QHash<QString, int> placed;
    for (int p = 0; p < session.items.size(); ++p) {
        // Cells answered right in the previous pass are not laid out, so they take no place in the
        // count.
        if (session.results[1][p] == 1)
            continue;
        const SymbolLabel &cell = chart.cell(session.items[p]);
        const auto block = std::find_if(blocks.begin(), blocks.end(),
                                        [&](const Block &b) { return b.container == cell.container; });
        ASSERT_NE(block, blocks.end()) << session.items[p];
        const int k = placed[cell.container]++;
        EXPECT_EQ(cell.left, block->left + (k % 10) * 315) << "cell " << session.items[p];
        EXPECT_EQ(cell.top, block->top + (k / 10) * 425) << "cell " << session.items[p];
        EXPECT_TRUE(cell.visible && cell.enabled) << session.items[p];
    }
}

TEST(ChartTestLayout, BriefConsonantGroupsFollowTheDesignArithmetic)
{
    // W and H are the consonant chart's size; F1W, F2W and FH are the frames' widths and common
    // height.
    const int W = 8985, H = 6270, F1W = 3855, F2W = 4965, FH = 2055;
    // Worked through for PlosCon, whose 13 cells fill a row of ten: left is r(5835 / 2.0) =
    // r(2917.5) = 2918, top is r(5420 / 2.0) = 2710. For ApprCon, nine cells give a left of 3075
    // and a top of r(2922.5) = 2922, since ties go to even.
    const struct {
        const char *group;
        QVector<Block> blocks;
        bool frame1;
        bool frame2;
    } cases[] = {
        {"PlosCon", {{"", r((W - 10 * 315) / 2.0), r((H - rows(13) * 425) / 2.0)}}, false, false},
        {"AllCon",
         // Centred above the frames (top 3060), where the cells do not run into them.
         {{"", r((W - 10 * 315) / 2.0), r((3060 - rows(58) * 425) / 2.0)},
          {"Frame1", r((F1W - 10 * 315) / 2.0), r((FH - rows(13) * 425) / 2.0)},
          {"Frame2", r((F2W - 10 * 315) / 2.0), r((FH - rows(12) * 425) / 2.0)}},
         true, true},
        {"NonPulCon", {{"Frame1", r((F1W - 10 * 315) / 2.0), r((FH - rows(13) * 425) / 2.0)}}, true, false},
        {"OtherCon", {{"Frame2", r((F2W - 10 * 315) / 2.0), r((FH - rows(12) * 425) / 2.0)}}, false, true},
        {"ApprCon", {{"", r((W - 9 * 315) / 2.0), r((H - rows(9) * 425) / 2.0)}}, false, false},
    };
    // Each group gets a fresh chart. Frame visibility must match the case, every Line1, label1 and
    // Shape1 item must be hidden, and a cell outside the group must be neither visible nor
    // enabled.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        ChartModel chartItem = chart(QStringLiteral("Con"));
        TestSession session = startOn(QString::fromLatin1(c.group), 1);
        updateChartForTest(chartItem, QStringLiteral("Con"), session);
        expectRows(chartItem, session, c.blocks);
        EXPECT_EQ(chartItem.item(QStringLiteral("Frame1"))->visible, c.frame1);
        EXPECT_EQ(chartItem.item(QStringLiteral("Frame2"))->visible, c.frame2);
        for (const char *family : {"Line1", "label1", "Shape1"})
            for (const ChartItem *item : chartItem.family(QString::fromLatin1(family)))
                EXPECT_FALSE(item->visible) << family;
        for (int i = 0; i < chartItem.cellCount(); ++i)
            if (!session.items.contains(int16_t(i)))
                EXPECT_FALSE(chartItem.cell(i).visible || chartItem.cell(i).enabled) << i;
    }
    // The moved frames: up to half their top, across to half the other's width.
    const struct {
        const char *group;
        const char *moved;
        int left;
    } frames[] = {{"NonPulCon", "Frame1", r(F2W / 2.0)}, {"OtherCon", "Frame2", r(F1W / 2.0)}};
    for (const auto &f : frames) {
        ChartModel chartItem = chart(QStringLiteral("Con"));
        TestSession session = startOn(QString::fromLatin1(f.group), 1);
        updateChartForTest(chartItem, QStringLiteral("Con"), session);
        EXPECT_EQ(chartItem.item(QString::fromLatin1(f.moved))->top, 1530) << f.group;
        EXPECT_EQ(chartItem.item(QString::fromLatin1(f.moved))->left, f.left) << f.group;
    }
}

// The vowel rows come from (n + 10) / 10, not rows(n), so a count that is a multiple of ten gets
// one row more: n = 10 gives 2 rows. The width is capped at ten cells.
TEST(ChartTestLayout, BriefVowelsSitByTheirOwnFormula)
{
    const int W = 8985, H = 5430;
    for (const char *group : {"FrontVow", "AllVow", "CentVow"}) {
        SCOPED_TRACE(group);
        ChartModel chartItem = chart(QStringLiteral("Vow"));
        TestSession session = startOn(QString::fromLatin1(group), 1);
        const int n = int(session.items.size());
        updateChartForTest(chartItem, QStringLiteral("Vow"), session);
        expectRows(chartItem, session, {{"", r((W - std::min(n, 10) * 315) / 2.0), r((H - ((n + 10) / 10) * 425) / 2.0)}});
    }
}

TEST(ChartTestLayout, ARetestShowsOnlyWhatIsLeft)
{
    ChartModel chartItem = chart(QStringLiteral("Con"));
    // Thirteen previous results, all right except cells 4 and 11.
    QVector<int8_t> previous(13, 1);
    previous[4] = previous[11] = 2;
    TestSession session = startOn(QStringLiteral("PlosCon"), 1, previous);
    updateChartForTest(chartItem, QStringLiteral("Con"), session);
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(chartItem.cell(i).visible, i == 4 || i == 11) << i;
    // The two cells left are centred as a row of two: r((8985 - 630) / 2.0) = r(4177.5) = 4178,
    // and cell 11 sits one step of 315 further right.
    const int b = r((8985 - 2 * 315) / 2.0);
    EXPECT_EQ(chartItem.cell(4).left, b);
    EXPECT_EQ(chartItem.cell(11).left, b + 315);
}

// In layout 0 every cell stays visible and Line1 stays shown. Only FricCon's cells, 25 to 48, are
// enabled.
TEST(ChartTestLayout, TheFullChartOnlyEnablesTheAskedCells)
{
    ChartModel chartItem = chart(QStringLiteral("Con"));
    TestSession session = startOn(QStringLiteral("FricCon"), 0);
    updateChartForTest(chartItem, QStringLiteral("Con"), session);
    for (int i = 0; i < chartItem.cellCount(); ++i) {
        EXPECT_EQ(chartItem.cell(i).enabled, i >= 25 && i <= 48) << i;
        EXPECT_TRUE(chartItem.cell(i).visible) << i;
    }
    EXPECT_TRUE(chartItem.item(QStringLiteral("Line1"))->visible);
}

TEST(ChartTestLayout, AfterTheTestEverythingIsBackExactly)
{
    const struct {
        const char *group;
        const char *chart;
        int layout;
    } cases[] = {
        {"PlosCon", "Con", 1}, {"AllCon", "Con", 1}, {"NonPulCon", "Con", 1}, {"OtherCon", "Con", 1},
        {"FricCon", "Con", 0}, {"BackVow", "Vow", 1}, {"AllVow", "Vow", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        const QString chartText = QString::fromLatin1(c.chart);
        ChartModel chartItem = chart(chartText);
        // A second, untouched load is kept for comparison after the test is undone.
        const ChartModel design = chart(chartText);
        TestSession session = startOn(QString::fromLatin1(c.group), c.layout);
        updateChartForTest(chartItem, chartText, session);
        // A mark is shown over the first asked cell, so the restore must hide it again; its
        // position is deliberately not compared.
        chartItem.showMarkOver(QStringLiteral("lblFrown"), session.items[0]);
        session.item = session.items[0];
        updateChartAfterTest(chartItem, chartText, session);
        for (int i = 0; i < chartItem.cellCount(); ++i) {
            const SymbolLabel &now = chartItem.cell(i);
            const SymbolLabel &was = design.cell(i);
            EXPECT_EQ(now.left, was.left) << i;
            EXPECT_EQ(now.top, was.top) << i;
            EXPECT_EQ(now.tag, was.tag) << i;
            EXPECT_TRUE(now.visible) << i;
            // After the restore every cell is enabled, except consonant cell 71; only cell 0 ends
            // with the Selected colour.
            EXPECT_EQ(now.enabled, !(chartText == QLatin1String("Con") && i == 71)) << i;
            EXPECT_EQ(now.colourState, i == 0 ? SymbolLabel::Colours::Selected : was.colourState) << i;
        }
        for (int k = 0; k < chartItem.items().size(); ++k) {
            const ChartItem &now = chartItem.items()[k];
            const ChartItem &was = design.items()[k];
            EXPECT_EQ(now.visible, was.visible) << now.family.toStdString() << now.index;
            if (now.itemKind == ChartItem::Kind::Mark)
                continue; // hidden; it moves to wherever it is shown next
            EXPECT_EQ(now.left, was.left) << now.family.toStdString();
            EXPECT_EQ(now.top, was.top) << now.family.toStdString();
        }
    }
}

TEST(ChartTestLayout, PositionPrefixInTheTag)
{
    // The tag gets four digits of left, then four of top, zero-padded, in front of the old text.
    EXPECT_EQ(savePositionInTag(45, 3060, QStringLiteral("x")), QStringLiteral("00453060x"));
    const struct {
        const char *tag;
        bool ok;
        int left;
        int top;
        const char *rest;
    } cases[] = {
        {"00453060x", true, 45, 3060, "x"},
        {"12345678", true, 1234, 5678, ""},
        {"0045306", false, 0, 0, "0045306"},   // too short
        {"00a53060x", false, 0, 0, "00a53060x"}, // lost its prefix
    };
    // On success the eight digits are stripped from the tag and parsed into left and top. On
    // failure the tag is unchanged and left and top keep the 0 they started with.
    for (const auto &c : cases) {
        QString tag = QString::fromLatin1(c.tag);
        int left = 0, top = 0;
        EXPECT_EQ(restorePositionFromTag(tag, left, top), c.ok) << c.tag;
        EXPECT_EQ(left, c.left) << c.tag;
        EXPECT_EQ(top, c.top) << c.tag;
        EXPECT_EQ(tag, QString::fromLatin1(c.rest)) << c.tag;
    }
}

} // namespace
