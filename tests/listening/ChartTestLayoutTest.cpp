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
int R(double v) { return int(std::nearbyint(v)); }
int Rows(int n) { return (n + 9) / 10; }

ChartModel Chart(const QString &sChart)
{
    const QString file = sChart == QLatin1String("Vow") ? QStringLiteral(":/charts/vowels.chart")
                                                        : QStringLiteral(":/charts/consonants.chart");
    return ChartModel(*ChartDescription::Load(file));
}

void StartOn(const QString &group, int layout, const QVector<int8_t> &previous = {})
{
    InitTestGroups();
    gsTestGroup = group;
    giTestLayout = int16_t(layout);
    gaTestItems = gcolTestGroups.value(group);
    const auto n = gaTestItems.size();
    gaTestResults = {QVector<int8_t>(n, 2), previous.isEmpty() ? QVector<int8_t>(n, 2) : previous};
    giTestItem = 0;
}

struct Block {
    QString container;
    int left;
    int top;
};

// The expected place of every asked cell: blocks in item order, ten a row.
void ExpectRows(const ChartModel &chart, const QVector<Block> &blocks)
{
    QHash<QString, int> placed;
    for (int p = 0; p < gaTestItems.size(); ++p) {
        if (gaTestResults[1][p] == 1)
            continue;
        const SymbolLabel &cell = chart.Cell(gaTestItems[p]);
        const auto block = std::find_if(blocks.begin(), blocks.end(),
                                        [&](const Block &b) { return b.container == cell.Container; });
        ASSERT_NE(block, blocks.end()) << gaTestItems[p];
        const int k = placed[cell.Container]++;
        EXPECT_EQ(cell.Left, block->left + (k % 10) * 315) << "cell " << gaTestItems[p];
        EXPECT_EQ(cell.Top, block->top + (k / 10) * 425) << "cell " << gaTestItems[p];
        EXPECT_TRUE(cell.Visible && cell.Enabled) << gaTestItems[p];
    }
}

TEST(ChartTestLayout, BriefConsonantGroupsFollowTheDesignArithmetic)
{
    const int W = 8985, H = 6270, F1W = 3855, F2W = 4965, FH = 2055;
    const struct {
        const char *group;
        QVector<Block> blocks;
        bool frame1;
        bool frame2;
    } cases[] = {
        {"PlosCon", {{"", R((W - 10 * 315) / 2.0), R((H - Rows(13) * 425) / 2.0)}}, false, false},
        {"AllCon",
         // Centred above the frames (top 3060), where the cells do not run into them.
         {{"", R((W - 10 * 315) / 2.0), R((3060 - Rows(58) * 425) / 2.0)},
          {"Frame1", R((F1W - 10 * 315) / 2.0), R((FH - Rows(13) * 425) / 2.0)},
          {"Frame2", R((F2W - 10 * 315) / 2.0), R((FH - Rows(12) * 425) / 2.0)}},
         true, true},
        {"NonPulCon", {{"Frame1", R((F1W - 10 * 315) / 2.0), R((FH - Rows(13) * 425) / 2.0)}}, true, false},
        {"OtherCon", {{"Frame2", R((F2W - 10 * 315) / 2.0), R((FH - Rows(12) * 425) / 2.0)}}, false, true},
        {"ApprCon", {{"", R((W - 9 * 315) / 2.0), R((H - Rows(9) * 425) / 2.0)}}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        ChartModel chart = Chart(QStringLiteral("Con"));
        StartOn(QString::fromLatin1(c.group), 1);
        UpdateChartForTest(chart, QStringLiteral("Con"));
        ExpectRows(chart, c.blocks);
        EXPECT_EQ(chart.Item(QStringLiteral("Frame1"))->Visible, c.frame1);
        EXPECT_EQ(chart.Item(QStringLiteral("Frame2"))->Visible, c.frame2);
        for (const char *family : {"Line1", "label1", "Shape1"})
            for (const ChartItem *item : chart.Family(QString::fromLatin1(family)))
                EXPECT_FALSE(item->Visible) << family;
        for (int i = 0; i < chart.CellCount(); ++i)
            if (!gaTestItems.contains(int16_t(i)))
                EXPECT_FALSE(chart.Cell(i).Visible || chart.Cell(i).Enabled) << i;
    }
    // The moved frames: up to half their top, across to half the other's width.
    const struct {
        const char *group;
        const char *moved;
        int left;
    } frames[] = {{"NonPulCon", "Frame1", R(F2W / 2.0)}, {"OtherCon", "Frame2", R(F1W / 2.0)}};
    for (const auto &f : frames) {
        ChartModel chart = Chart(QStringLiteral("Con"));
        StartOn(QString::fromLatin1(f.group), 1);
        UpdateChartForTest(chart, QStringLiteral("Con"));
        EXPECT_EQ(chart.Item(QString::fromLatin1(f.moved))->Top, 1530) << f.group;
        EXPECT_EQ(chart.Item(QString::fromLatin1(f.moved))->Left, f.left) << f.group;
    }
}

TEST(ChartTestLayout, BriefVowelsSitByTheirOwnFormula)
{
    const int W = 8985, H = 5430;
    for (const char *group : {"FrontVow", "AllVow", "CentVow"}) {
        SCOPED_TRACE(group);
        ChartModel chart = Chart(QStringLiteral("Vow"));
        StartOn(QString::fromLatin1(group), 1);
        const int n = int(gaTestItems.size());
        UpdateChartForTest(chart, QStringLiteral("Vow"));
        ExpectRows(chart, {{"", R((W - std::min(n, 10) * 315) / 2.0), R((H - ((n + 10) / 10) * 425) / 2.0)}});
    }
}

TEST(ChartTestLayout, ARetestShowsOnlyWhatIsLeft)
{
    ChartModel chart = Chart(QStringLiteral("Con"));
    QVector<int8_t> previous(13, 1);
    previous[4] = previous[11] = 2;
    StartOn(QStringLiteral("PlosCon"), 1, previous);
    UpdateChartForTest(chart, QStringLiteral("Con"));
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(chart.Cell(i).Visible, i == 4 || i == 11) << i;
    const int b = R((8985 - 2 * 315) / 2.0);
    EXPECT_EQ(chart.Cell(4).Left, b);
    EXPECT_EQ(chart.Cell(11).Left, b + 315);
}

TEST(ChartTestLayout, TheFullChartOnlyEnablesTheAskedCells)
{
    ChartModel chart = Chart(QStringLiteral("Con"));
    StartOn(QStringLiteral("FricCon"), 0);
    UpdateChartForTest(chart, QStringLiteral("Con"));
    for (int i = 0; i < chart.CellCount(); ++i) {
        EXPECT_EQ(chart.Cell(i).Enabled, i >= 25 && i <= 48) << i;
        EXPECT_TRUE(chart.Cell(i).Visible) << i;
    }
    EXPECT_TRUE(chart.Item(QStringLiteral("Line1"))->Visible);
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
        const QString sChart = QString::fromLatin1(c.chart);
        ChartModel chart = Chart(sChart);
        const ChartModel design = Chart(sChart);
        StartOn(QString::fromLatin1(c.group), c.layout);
        UpdateChartForTest(chart, sChart);
        chart.ShowMarkOver(QStringLiteral("lblFrown"), gaTestItems[0]);
        giTestItem = gaTestItems[0];
        UpdateChartAfterTest(chart, sChart);
        for (int i = 0; i < chart.CellCount(); ++i) {
            const SymbolLabel &now = chart.Cell(i);
            const SymbolLabel &was = design.Cell(i);
            EXPECT_EQ(now.Left, was.Left) << i;
            EXPECT_EQ(now.Top, was.Top) << i;
            EXPECT_EQ(now.Tag, was.Tag) << i;
            EXPECT_TRUE(now.Visible) << i;
            EXPECT_EQ(now.Enabled, !(sChart == QLatin1String("Con") && i == 71)) << i;
            EXPECT_EQ(now.ColourState, i == 0 ? SymbolLabel::Colours::Selected : was.ColourState) << i;
        }
        for (int k = 0; k < chart.Items().size(); ++k) {
            const ChartItem &now = chart.Items()[k];
            const ChartItem &was = design.Items()[k];
            EXPECT_EQ(now.Visible, was.Visible) << now.Family.toStdString() << now.Index;
            if (now.ItemKind == ChartItem::Kind::Mark)
                continue; // hidden; it moves to wherever it is shown next
            EXPECT_EQ(now.Left, was.Left) << now.Family.toStdString();
            EXPECT_EQ(now.Top, was.Top) << now.Family.toStdString();
        }
    }
}

TEST(ChartTestLayout, PositionPrefixInTheTag)
{
    EXPECT_EQ(SavePositionInTag(45, 3060, QStringLiteral("x")), QStringLiteral("00453060x"));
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
    for (const auto &c : cases) {
        QString tag = QString::fromLatin1(c.tag);
        int left = 0, top = 0;
        EXPECT_EQ(RestorePositionFromTag(tag, left, top), c.ok) << c.tag;
        EXPECT_EQ(left, c.left) << c.tag;
        EXPECT_EQ(top, c.top) << c.tag;
        EXPECT_EQ(tag, QString::fromLatin1(c.rest)) << c.tag;
    }
}

} // namespace
