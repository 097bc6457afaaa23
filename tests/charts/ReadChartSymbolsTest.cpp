// Reading a chart's section into its cells, with the bad sections the
// settings file may hold.
#include "charts/ChartSymbols.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

// Each cell starts with caption "?" and Custom colours, so a cell the reader filled (caption, tag,
// Normal colours) can be told from one it left as built.
QVector<SymbolLabel> builtCells(int n)
{
    QVector<SymbolLabel> cells(n);
    for (SymbolLabel &c : cells) {
        c.caption = QByteArray(1, '?');
        c.colourState = SymbolLabel::Colours::Custom;
    }
    return cells;
}

// Builds n lines "k<i>=<code>;cell <i>;detail", where the code is 065 upward, zero-padded to three
// digits, and wraps after 26 values: i = 0 gives "k0=065;cell 0;detail" and i = 27 gives
// "k27=066;cell 27;detail".
QByteArray lines(int n)
{
    QByteArray s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral("k%1=%2;cell %1;detail\n").arg(i).arg(65 + i % 26, 3, 10, QLatin1Char('0')).toUtf8();
    return s;
}

} // namespace

TEST(ReadChartSymbols, SectionsGoodAndBad)
{
    struct Case {
        const char *name;
        QByteArray ini;
        bool ok;
        int filled;     // cells whose tag was set
        // What curr should hold after the read; it starts at -1. Here it becomes 0 whenever a line
        // was read, even when the call fails for one line too many.
        int currIndex;
    };
    // There are 28 cells, so 29 lines is one too many: the call returns false, yet the first 28
    // are still filled. Lines starting with ";" and lines without "=" fill nothing.
    const Case cases[] = {
        {"all cells", "[Vowels]\n" + lines(28), true, 28, 0},
        {"fewer lines", "[Vowels]\n" + lines(3), true, 3, 0},
        {"one line too many", "[Vowels]\n" + lines(29), false, 28, 0},
        {"missing section", "[Other]\na=b\n", false, 0, -1},
        {"empty section", "[Vowels]\n[Other]\na=065;x;y\n", false, 0, -1},
        {"no file", QByteArray(), false, 0, -1},
        {"comments skipped", "[Vowels]\n;065;comment\nk=066;b;c\n", true, 1, 0},
        {"junk lines", "[Vowels]\njunk\n\x01\x02\xff\nk=067;c;d\n", true, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder; with a null ini no file is written, which gives the "no
        // file" case.
        TempProgramFolder dir;
        if (!c.ini.isNull())
            dir.write(QStringLiteral("Quillet.ini"), c.ini);
        QVector<SymbolLabel> cells = builtCells(28);
        int16_t curr = -1;
        EXPECT_EQ(readChartSymbols(appContext().settingsFile, QStringLiteral("Vowels"), cells, curr, false), c.ok);
        EXPECT_EQ(curr, c.currIndex);
        // A cell counts as filled only when its tag was set; the caption alone is not checked.
        const int filled = int(std::count_if(cells.cbegin(), cells.cend(), [](const SymbolLabel &l) { return !l.tag.isEmpty(); }));
        EXPECT_EQ(filled, c.filled);
    }
}

// The line without "=" still takes row 1, so "c=098" lands in cell 2, not cell 1.
TEST(ReadChartSymbols, LineNGoesToCellN)
{
    TempProgramFolder dir;
    // A line without "=" keeps its row: its cell stays as built.
    dir.write(QStringLiteral("Quillet.ini"), "[Consonants]\na=112;p;pie\nno equals sign\nc=098;b;buy\n");
    QVector<SymbolLabel> cells = builtCells(84);
    int16_t curr = -1;
    ASSERT_TRUE(readChartSymbols(appContext().settingsFile, QStringLiteral("Consonants"), cells, curr, true));
    EXPECT_EQ(cells[0].caption, QByteArray("p"));
    // The tag is everything after the first ";", so "112;p;pie" gives "p;pie".
    EXPECT_EQ(cells[0].tag, QStringLiteral("p;pie"));
    EXPECT_EQ(cells[1].caption, QByteArray("?"));
    EXPECT_TRUE(cells[1].tag.isEmpty());
    EXPECT_EQ(cells[2].caption, QByteArray("b"));
    // Read cells are in their normal colours and behind the furniture; the rest untouched.
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(cells[i].colourState, SymbolLabel::Colours::Normal) << i;
        EXPECT_TRUE(cells[i].behind) << i;
    }
    EXPECT_EQ(cells[3].colourState, SymbolLabel::Colours::Custom);
    EXPECT_FALSE(cells[3].behind);
    EXPECT_EQ(cells[3].caption, QByteArray("?"));
}
