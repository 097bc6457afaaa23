#include "listening/ChartTestLayout.h"

#include "charts/ChartModel.h"
#include "listening/TestSession.h"

namespace {

constexpr int kPitch = 315;   // twips from one cell to the next in a row
constexpr int kRowStep = 425; // twips from one row to the next
constexpr int kPerRow = 10;

// Halves to whole twips, ties to even, as the design arithmetic does.
int Half(int v)
{
    const int q = v / 2;
    if (v % 2 == 0)
        return q;
    const int away = v > 0 ? q + 1 : q - 1;
    return (q % 2 == 0) ? q : away;
}

int Rows(int n) { return (n + kPerRow - 1) / kPerRow; }

bool ToBeAsked(int p) { return p >= gaTestResults[1].size() || gaTestResults[1][p] != 1; }

QStringList FurnitureFamilies(const QString &sChart)
{
    if (sChart == QLatin1String("Vow"))
        return {QStringLiteral("Line1"), QStringLiteral("Label1"), QStringLiteral("Shape1")};
    return {QStringLiteral("Line1"), QStringLiteral("label1"), QStringLiteral("Shape1")};
}

void SetFurnitureVisible(ChartModel &chart, const QString &sChart, bool bVisible)
{
    for (const QString &family : FurnitureFamilies(sChart))
        chart.SetFamilyVisible(family, bVisible);
}

void PlaceCell(ChartModel &chart, int iCell, int iLeft, int iTop)
{
    SymbolLabel &cell = chart.Cell(iCell);
    cell.Tag = SavePositionInTag(cell.Left, cell.Top, cell.Tag);
    cell.Left = iLeft;
    cell.Top = iTop;
    cell.Enabled = true;
    cell.Visible = true;
}

// The next place in a block's rows of ten: column h of the row at top c.
void PlaceInRow(ChartModel &chart, int iCell, int b, int &h, int &c)
{
    if (h == kPerRow) {
        h = 0;
        c += kRowStep;
    }
    PlaceCell(chart, iCell, b + h * kPitch, c);
    ++h;
}

void BriefConsonants(ChartModel &chart)
{
    ChartItem *frame1 = chart.Item(QStringLiteral("Frame1"));
    ChartItem *frame2 = chart.Item(QStringLiteral("Frame2"));
    if (!frame1 || !frame2)
        return;
    const int n = int(gaTestItems.size());
    int counts[3] = {0, 0, 0}; // pulmonic, non-pulmonic, other symbols
    auto range = [](int cell) { return cell <= 57 ? 0 : cell <= 71 ? 1 : 2; };
    for (int p = 0; p < n; ++p)
        if (ToBeAsked(p))
            ++counts[range(gaTestItems[p])];

    const int width = chart.DesignWidth();
    const int height = chart.DesignHeight();
    int pulmonicTop = 0;
    if (gsTestGroup == QLatin1String("AllCon")) {
        // Centred in the room above the frames; six rows centred on the
        // window less a frame's height would run into them.
        pulmonicTop = Half(frame1->Top - Rows(counts[0]) * kRowStep);
    } else if (gsTestGroup == QLatin1String("NonPulCon")) {
        frame2->Visible = false;
        frame1->Top = Half(frame1->Top);
        frame1->Left = Half(frame2->Width);
        counts[0] = counts[2] = 0;
    } else if (gsTestGroup == QLatin1String("OtherCon")) {
        frame1->Visible = false;
        frame2->Top = Half(frame2->Top);
        frame2->Left = Half(frame1->Width);
        counts[0] = counts[1] = 0;
    } else {
        frame1->Visible = false;
        frame2->Visible = false;
        pulmonicTop = Half(height - Rows(counts[0]) * kRowStep);
        counts[1] = counts[2] = 0;
    }

    int h = 0;
    int b = 0;
    int c = 0;
    for (int p = 0; p < n; ++p) {
        const int cell = gaTestItems[p];
        if (cell < 0 || cell >= chart.CellCount())
            continue;
        if (p == 0 || chart.Cell(cell).Container != chart.Cell(qBound(0, int(gaTestItems[p - 1]), chart.CellCount() - 1)).Container) {
            h = 0;
            const int r = range(cell);
            const int k = qMin(counts[r], kPerRow);
            if (r == 0) {
                b = Half(width - k * kPitch);
                c = pulmonicTop;
            } else {
                const ChartItem *frame = r == 1 ? frame1 : frame2;
                b = Half(frame->Width - k * kPitch);
                c = Half(frame->Height - Rows(counts[r]) * kRowStep);
            }
        }
        if (ToBeAsked(p))
            PlaceInRow(chart, cell, b, h, c);
    }
}

void BriefVowels(ChartModel &chart)
{
    int n = 0;
    for (int p = 0; p < gaTestItems.size(); ++p)
        if (ToBeAsked(p))
            ++n;
    const int b = Half(chart.DesignWidth() - qMin(n, kPerRow) * kPitch);
    // (n + 10) / 10, not a true row count: with exactly ten or twenty cells
    // the block sits half a row high, as the design does.
    int c = Half(chart.DesignHeight() - ((n + kPerRow) / kPerRow) * kRowStep);
    int h = 0;
    for (int p = 0; p < gaTestItems.size(); ++p) {
        const int cell = gaTestItems[p];
        if (ToBeAsked(p) && cell >= 0 && cell < chart.CellCount())
            PlaceInRow(chart, cell, b, h, c);
    }
}

} // namespace

QString SavePositionInTag(int iLeft, int iTop, const QString &sTag)
{
    return QStringLiteral("%1%2").arg(iLeft, 4, 10, QLatin1Char('0')).arg(iTop, 4, 10, QLatin1Char('0')) + sTag;
}

bool RestorePositionFromTag(QString &sTag, int &iLeft, int &iTop)
{
    if (sTag.size() < 8)
        return false;
    bool okLeft = false;
    bool okTop = false;
    const int left = sTag.left(4).toInt(&okLeft);
    const int top = sTag.mid(4, 4).toInt(&okTop);
    if (!okLeft || !okTop || left < 0 || top < 0)
        return false;
    iLeft = left;
    iTop = top;
    sTag = sTag.mid(8);
    return true;
}

void UpdateChartForTest(ChartModel &chart, const QString &sChart)
{
    const bool brief = giTestLayout == 1;
    for (SymbolLabel &cell : chart.Cells()) {
        cell.Enabled = false;
        if (brief)
            cell.Visible = false;
    }
    if (!brief) {
        for (int p = 0; p < gaTestItems.size(); ++p)
            if (ToBeAsked(p) && gaTestItems[p] >= 0 && gaTestItems[p] < chart.CellCount())
                chart.Cell(gaTestItems[p]).Enabled = true;
    } else {
        SetFurnitureVisible(chart, sChart, false);
        if (sChart == QLatin1String("Vow"))
            BriefVowels(chart);
        else
            BriefConsonants(chart);
    }
    chart.NotifyChanged();
}

void UpdateChartAfterTest(ChartModel &chart, const QString &sChart)
{
    for (const char *mark : {"lblSmile", "lblFrown"})
        if (ChartItem *m = chart.Item(QString::fromLatin1(mark)))
            m->Visible = false;
    // The test run takes its reveal back itself; cell 0 ends selected.
    chart.SetCellColours(0, SymbolLabel::Colours::Selected);

    const bool brief = giTestLayout == 1;
    const QVector<int16_t> all = gcolTestGroups.value(sChart == QLatin1String("Vow") ? QStringLiteral("AllVow")
                                                                                     : QStringLiteral("AllCon"));
    // Both lists ascend, so one cursor in each walks them alongside the cells.
    qsizetype a = 0;
    qsizetype g = 0;
    for (int i = 0; i < chart.CellCount(); ++i) {
        if (a >= all.size() || all[a] != i)
            continue; // in no group (consonant cell 71): stays disabled
        SymbolLabel &cell = chart.Cell(i);
        if (brief && g < gaTestItems.size() && gaTestItems[g] == i) {
            if (ToBeAsked(int(g))) {
                cell.Visible = false;
                RestorePositionFromTag(cell.Tag, cell.Left, cell.Top);
            } else {
                cell.Enabled = true;
            }
            ++g;
        } else {
            cell.Enabled = true;
        }
        ++a;
    }
    if (brief) {
        for (SymbolLabel &cell : chart.Cells())
            cell.Visible = true;
        SetFurnitureVisible(chart, sChart, true);
        if (sChart != QLatin1String("Vow")) {
            const struct {
                const char *name;
                int left;
            } frames[] = {{"Frame1", 45}, {"Frame2", 3945}};
            for (const auto &f : frames)
                if (ChartItem *frame = chart.Item(QString::fromLatin1(f.name))) {
                    frame->Left = f.left;
                    frame->Top = 3060;
                    frame->Visible = true;
                }
        }
    }
    chart.NotifyChanged();
}
