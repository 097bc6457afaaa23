/*
 * Turns a chart model into a test's answer board and back. updateChartForTest disables every cell.
 * It then either re-enables the cells still to be asked where they stand or, in the brief layout,
 * hides everything and packs those cells in centred rows of ten, saving each moved cell's design
 * position in front of its tag. updateChartAfterTest, given the same session, re-enables cells and
 * reads those positions back.
 */
#include "listening/ChartTestLayout.h"

#include "charts/ChartModel.h"
#include "listening/TestGroups.h"
#include "listening/TestSession.h"

namespace {

constexpr int kPitch = 315;   // twips from one cell to the next in a row
constexpr int kRowStep = 425; // twips from one row to the next
constexpr int kPerRow = 10;

// Halves to whole twips, ties to even, as the design arithmetic does.
int half(int v)
{
    // q is v rounded toward zero; for odd v the result is whichever of q and its neighbour away
    // from zero is even, so 7 gives 4, 5 gives 2 and -3 gives -2.
    const int q = v / 2;
    if (v % 2 == 0)
        return q;
    const int away = v > 0 ? q + 1 : q - 1;
    return (q % 2 == 0) ? q : away;
}

int rows(int n) { return (n + kPerRow - 1) / kPerRow; }

// A 1 in results slot 1 means the item needs no asking; an item with no entry there still counts
// as to be asked.
bool toBeAsked(const TestSession &s, int p) { return p >= s.results[1].size() || s.results[1][p] != 1; }

QStringList furnitureFamilies(const QString &chart)
{
    if (chart == QLatin1String("Vow"))
        return {QStringLiteral("Line1"), QStringLiteral("Label1"), QStringLiteral("Shape1")};
    return {QStringLiteral("Line1"), QStringLiteral("label1"), QStringLiteral("Shape1")};
}

void setFurnitureVisible(ChartModel &chart, const QString &chartText, bool visible)
{
    for (const QString &family : furnitureFamilies(chartText))
        chart.setFamilyVisible(family, visible);
}

void placeCell(ChartModel &chart, int cellValue, int left, int top)
{
    SymbolLabel &cell = chart.cell(cellValue);
    // The design position is saved before it is overwritten, so updateChartAfterTest can put the
    // cell back.
    cell.tag = savePositionInTag(cell.left, cell.top, cell.tag);
    cell.left = left;
    cell.top = top;
    cell.enabled = true;
    cell.visible = true;
}

// The next place in a block's rows of ten: column h of the row at top c.
void placeInRow(ChartModel &chart, int cell, int b, int &h, int &c)
{
    // The eleventh cell of a block wraps to column 0 one kRowStep lower; with b = 100 a row's
    // cells stand at 100, 415, ... 2935.
    if (h == kPerRow) {
        h = 0;
        c += kRowStep;
    }
    placeCell(chart, cell, b + h * kPitch, c);
    ++h;
}

void briefConsonants(ChartModel &chart, const TestSession &s)
{
    ChartItem *frame1 = chart.item(QStringLiteral("Frame1"));
    ChartItem *frame2 = chart.item(QStringLiteral("Frame2"));
    if (!frame1 || !frame2)
        return;
    const int n = int(s.items.size());
    int counts[3] = {0, 0, 0}; // pulmonic, non-pulmonic, other symbols
    // Cells up to 57 are pulmonic, 58 to 71 non-pulmonic and later ones other symbols; only items
    // still to be asked are counted, and the counts size each block.
    auto range = [](int cell) { return cell <= 57 ? 0 : cell <= 71 ? 1 : 2; };
    for (int p = 0; p < n; ++p)
        if (toBeAsked(s, p))
            ++counts[range(s.items[p])];

    const int width = chart.designWidth();
    const int height = chart.designHeight();
    int pulmonicTop = 0;
    if (s.group == QLatin1String("AllCon")) {
        // Centred in the room above the frames; six rows centred on the
        // window less a frame's height would run into them.
        pulmonicTop = half(frame1->top - rows(counts[0]) * kRowStep);
    } else if (s.group == QLatin1String("NonPulCon")) {
        // Non-pulmonic only: the other frame hides, and this one moves to half its design top and
        // to a left of half the other frame's width.
        frame2->visible = false;
        frame1->top = half(frame1->top);
        frame1->left = half(frame2->width);
        counts[0] = counts[2] = 0;
    } else if (s.group == QLatin1String("OtherCon")) {
        frame1->visible = false;
        frame2->top = half(frame2->top);
        frame2->left = half(frame1->width);
        counts[0] = counts[1] = 0;
    } else {
        // Any other group is pulmonic only: both frames hide and the block is centred in the whole
        // design height, e.g. 23 cells take three rows, 1275 twips.
        frame1->visible = false;
        frame2->visible = false;
        pulmonicTop = half(height - rows(counts[0]) * kRowStep);
        counts[1] = counts[2] = 0;
    }

    int h = 0;
    int b = 0;
    int c = 0;
    for (int p = 0; p < n; ++p) {
        const int cell = s.items[p];
        if (cell < 0 || cell >= chart.cellCount())
            continue;
        // A block restarts at the first item and whenever the cell's container differs from the
        // previous item's, which is clamped into the cell range for the lookup; items of one
        // container must be consecutive to share a block.
        if (p == 0 || chart.cell(cell).container != chart.cell(qBound(0, int(s.items[p - 1]), chart.cellCount() - 1)).container) {
            h = 0;
            const int r = range(cell);
            // The first row's width caps at ten cells: 14 pulmonic cells in a design width of 4200
            // give b = half(4200 - 3150) = 525.
            const int k = qMin(counts[r], kPerRow);
            if (r == 0) {
                b = half(width - k * kPitch);
                c = pulmonicTop;
            } else {
                const ChartItem *frame = r == 1 ? frame1 : frame2;
                b = half(frame->width - k * kPitch);
                c = half(frame->height - rows(counts[r]) * kRowStep);
            }
        }
        if (toBeAsked(s, p))
            placeInRow(chart, cell, b, h, c);
    }
}

void briefVowels(ChartModel &chart, const TestSession &s)
{
    int n = 0;
    for (int p = 0; p < s.items.size(); ++p)
        if (toBeAsked(s, p))
            ++n;
    const int b = half(chart.designWidth() - qMin(n, kPerRow) * kPitch);
    // (n + 10) / 10, not a true row count: with exactly ten or twenty cells
    // the block sits half a row high, as the design does.
    int c = half(chart.designHeight() - ((n + kPerRow) / kPerRow) * kRowStep);
    int h = 0;
    for (int p = 0; p < s.items.size(); ++p) {
        const int cell = s.items[p];
        if (toBeAsked(s, p) && cell >= 0 && cell < chart.cellCount())
            placeInRow(chart, cell, b, h, c);
    }
}

} // namespace

// Left 45 and top 3060 with tag "x" give "00453060x"; only 0 to 9999 read back, since
// restorePositionFromTag takes exactly four digits each.
QString savePositionInTag(int left, int top, const QString &tag)
{
    return QStringLiteral("%1%2").arg(left, 4, 10, QLatin1Char('0')).arg(top, 4, 10, QLatin1Char('0')) + tag;
}

// On success the eight-character prefix is cut off the tag; on any failure the tag, left and top
// are left as they were.
bool restorePositionFromTag(QString &tag, int &leftValue, int &topValue)
{
    if (tag.size() < 8)
        return false;
    bool okLeft = false;
    bool okTop = false;
    const int left = tag.left(4).toInt(&okLeft);
    const int top = tag.mid(4, 4).toInt(&okTop);
    if (!okLeft || !okTop || left < 0 || top < 0)
        return false;
    leftValue = left;
    topValue = top;
    tag = tag.mid(8);
    return true;
}

void updateChartForTest(ChartModel &chart, const QString &chartText, const TestSession &s)
{
    // Layout 1 is the brief layout; any other value leaves cells where they stand and only changes
    // which ones answer clicks.
    const bool brief = s.layout == 1;
    for (SymbolLabel &cell : chart.cells()) {
        cell.enabled = false;
        if (brief)
            cell.visible = false;
    }
    if (!brief) {
        for (int p = 0; p < s.items.size(); ++p)
            if (toBeAsked(s, p) && s.items[p] >= 0 && s.items[p] < chart.cellCount())
                chart.cell(s.items[p]).enabled = true;
    } else {
        setFurnitureVisible(chart, chartText, false);
        if (chartText == QLatin1String("Vow"))
            briefVowels(chart, s);
        else
            briefConsonants(chart, s);
    }
    chart.notifyChanged();
}

void updateChartAfterTest(ChartModel &chart, const QString &chartText, const TestSession &s)
{
    for (const char *mark : {"lblSmile", "lblFrown"})
        if (ChartItem *m = chart.item(QString::fromLatin1(mark)))
            m->visible = false;
    // The test run takes its reveal back itself; cell 0 ends selected.
    chart.setCellColours(0, SymbolLabel::Colours::Selected);

    const bool brief = s.layout == 1;
    const QVector<int16_t> all = testGroups().value(chartText == QLatin1String("Vow") ? QStringLiteral("AllVow")
                                                                                     : QStringLiteral("AllCon"));
    // Both lists ascend, so one cursor in each walks them alongside the cells.
    qsizetype a = 0;
    qsizetype g = 0;
    for (int i = 0; i < chart.cellCount(); ++i) {
        if (a >= all.size() || all[a] != i) {
            // In no group: the ejective example (consonant cell 71) stays
            // disabled as designed; the labiodental flap (84) is back.
            chart.cell(i).enabled = !(chartText == QLatin1String("Con") && i == 71);
            continue;
        }
        SymbolLabel &cell = chart.cell(i);
        // g moves only when the next session item is this cell, and g is also the position
        // toBeAsked checks.
        if (brief && g < s.items.size() && s.items[g] == i) {
            // Asked cells were moved, so they hide and take their design position back from the
            // tag; cells answered right never moved.
            if (toBeAsked(s, int(g))) {
                cell.visible = false;
                restorePositionFromTag(cell.tag, cell.left, cell.top);
            } else {
                cell.enabled = true;
            }
            ++g;
        } else {
            cell.enabled = true;
        }
        ++a;
    }
    if (brief) {
        for (SymbolLabel &cell : chart.cells())
            cell.visible = true;
        setFurnitureVisible(chart, chartText, true);
        if (chartText != QLatin1String("Vow")) {
            const struct {
                const char *name;
                int left;
            } frames[] = {{"Frame1", 45}, {"Frame2", 3945}};
            // Left 45 and 3945 with top 3060 undo whatever moves briefConsonants made to the
            // frames.
            for (const auto &f : frames)
                if (ChartItem *frame = chart.item(QString::fromLatin1(f.name))) {
                    frame->left = f.left;
                    frame->top = 3060;
                    frame->visible = true;
                }
        }
    }
    chart.notifyChanged();
}
