// The shipped chart data: the code page covers it, every cell holds the
// symbol the chart places there, and the chart descriptions agree with it.
#include "foundation/SettingsFile.h"
#include "charts/ChartDescription.h"
#include "charts/PhoneticCodePage.h"
#include "charts/ChartSymbols.h"

#include <QRect>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The path is joined to the compile-time QUILLET_SOURCE_DIR by literal concatenation, so the tests
// read the settings file in the source tree.
const QString kShippedIni = QStringLiteral(QUILLET_SOURCE_DIR "/data/Quillet.ini");

// Pairs a settings section with its description resource. The cell count is checked against the
// settings rows, the symbol list and the description, so all four must agree.
struct Chart {
    const char *section;
    const char *description;
    int cells;
    const char *symbols; // the symbol of every cell, in cell order, blank-separated
};

// Cell order here must match both the row order in the settings section and the cell indices in
// the description. Only blanks separate entries, so a symbol with combining marks, or a whole word
// as in the first SupraSeg entry, is one cell.
const Chart kCharts[] = {
    {"Consonants", ":/charts/consonants.chart", 85,
     "p b t d ʈ ɖ c ɟ k ɡ q ɢ ʔ m ɱ n ɳ ɲ ŋ ɴ ʙ r ʀ ɾ ɽ ɸ β f v θ ð s z ʃ ʒ ʂ ʐ ç ʝ x ɣ χ ʁ ħ ʕ h ɦ ɬ ɮ "
     "ʋ ɹ ɻ j ɰ l ɭ ʎ ʟ ʘ ǀ ǃ ǂ ǁ ɓ ɗ ʄ ɠ ʛ pʼ tʼ kʼ sʼ ʍ w ɥ ʜ ʢ ʡ ɕ ʑ ɺ ɧ t͡s k͡p ⱱ"},
    {"Vowels", ":/charts/vowels.chart", 28, "i y ɨ ʉ ɯ u ɪ ʏ ʊ e ø ɘ ɵ ɤ o ə ɛ œ ɜ ɞ ʌ ɔ æ ɐ a ɶ ɑ ɒ"},
    {"Diacritics", ":/charts/diacritics.chart", 46,
     "n̥ d̥ s̬ t̬ tʰ dʰ ɔ̹ ɔ̜ u̟ e̠ ë e̽ n̩ e̯ ə˞ b̤ a̤ b̰ a̰ t̼ d̼ tʷ dʷ tʲ dʲ tˠ dˠ tˤ dˤ ɫ e̝ ɹ̝ e̞ β̞ e̘ e̙ "
     "t̪ d̪ t̺ d̺ t̻ d̻ ẽ dⁿ dˡ d̚"},
    {"SupraSeg", ":/charts/suprasegmentals.chart", 15, "ˌfoʊnəˈtɪʃən eː eˑ ĕ ɹi.ækt e̋ é ē è ȅ ě ê e᷄ e᷅ e᷈"},
};

// Both sides are compared in canonical decomposition, so a precomposed letter such as é equals e
// followed by U+0301.
QString nfd(const QString &s) { return s.normalized(QString::NormalizationForm_D); }

} // namespace

TEST(ChartData, ShippedSectionsHoldEveryCellsSymbol)
{
    for (const Chart &chart : kCharts) {
        SCOPED_TRACE(chart.section);
        // ASSERT_TRUE leaves the whole test body when it fails, so a missing section also skips
        // every chart after it.
        const std::optional<IniTable> rows = readIniSection(kShippedIni, QString::fromLatin1(chart.section));
        ASSERT_TRUE(rows);
        // Rows are taken by position: row i is cell i.
        ASSERT_EQ(rows->size(), chart.cells);
        const QStringList symbols = QString::fromUtf8(chart.symbols).split(QLatin1Char(' '));
        // A doubled blank in a symbol list would add an empty entry and fail here rather than
        // shift every later comparison.
        ASSERT_EQ(symbols.size(), chart.cells);
        for (int i = 0; i < chart.cells; ++i) {
            SymbolLabel cell;
            setSymbolLabel(rows->at(i).value, cell);
            // The caption holds code-page bytes, which toText turns into Unicode before the
            // comparison.
            EXPECT_EQ(nfd(PhoneticCodePage::toText(cell.caption)), nfd(symbols[i])) << "cell " << i;
            // Every shipped cell has a description and a detail, so its status text is never empty.
            EXPECT_FALSE(showSymbolStatus(cell.tag).isEmpty()) << "cell " << i;
            // Bytes are cast to unsigned char because char may be signed, and codes above 127
            // would otherwise check and print as negatives.
            for (char c : cell.caption)
                EXPECT_TRUE(PhoneticCodePage::isAssigned(static_cast<unsigned char>(c)))
                    << "cell " << i << " code " << int(static_cast<unsigned char>(c));
        }
    }
}

TEST(ChartData, DescriptionsAgreeWithTheSettings)
{
    for (const Chart &chart : kCharts) {
        SCOPED_TRACE(chart.description);
        QString error;
        // A description path starting with ":/" is a Qt resource path. The error text is shown if
        // loading fails.
        const std::optional<ChartDescription> desc = ChartDescription::load(QString::fromLatin1(chart.description), &error);
        ASSERT_TRUE(desc) << error.toStdString();
        ASSERT_EQ(desc->cells.size(), chart.cells);
        const std::optional<IniTable> rows = readIniSection(kShippedIni, QString::fromLatin1(chart.section));
        ASSERT_TRUE(rows);
        // The built-in caption of each cell is the symbol the settings give it.
        for (int i = 0; i < chart.cells; ++i) {
            SymbolLabel fromIni;
            setSymbolLabel(rows->at(i).value, fromIni);
            // Both sides are raw code-page bytes, so no normalisation is needed here.
            EXPECT_EQ(desc->cells[i].caption, fromIni.caption) << "cell " << i;
        }
    }
}

TEST(CodePage, AsciiStandsForItselfAndTextRoundTrips)
{
    // Printable ASCII, codes 32 to 126, maps to the same character.
    for (int c = 32; c < 127; ++c)
        EXPECT_EQ(PhoneticCodePage::codeText(c), QString(QChar(c))) << c;
    // Code 0 and codes outside 0..255 give empty text.
    EXPECT_EQ(PhoneticCodePage::codeText(0), QString());
    EXPECT_EQ(PhoneticCodePage::codeText(-1), QString());
    EXPECT_EQ(PhoneticCodePage::codeText(256), QString());
    // Every assigned code is one distinct character, so text maps back to codes.
    QSet<QString> seen;
    // All 256 byte values are scanned. Empty text marks an unassigned code, which is skipped.
    for (int c = 0; c < 256; ++c) {
        const QString t = PhoneticCodePage::codeText(c);
        if (t.isEmpty())
            continue;
        EXPECT_FALSE(seen.contains(t)) << c;
        seen.insert(t);
        // Each assigned character must come back as exactly its one byte.
        const std::optional<QByteArray> back = PhoneticCodePage::fromText(t);
        ASSERT_TRUE(back) << c;
        EXPECT_EQ(*back, QByteArray(1, static_cast<char>(c)));
    }
    // Precomposed letters are written as base and mark; unknown text has no codes.
    EXPECT_EQ(PhoneticCodePage::fromText(QStringLiteral("é")), PhoneticCodePage::fromText(QStringLiteral("e\u0301")));
    // A character outside the code page gives no byte array at all.
    EXPECT_FALSE(PhoneticCodePage::fromText(QStringLiteral("ж")));
    // Each byte is written as a three-digit decimal, separated by commas: p is 112 and b is 98,
    // written "098".
    EXPECT_EQ(PhoneticCodePage::codeList(QByteArray("pb")), QStringLiteral("112,098"));
}

TEST(ChartDescription, FurnitureFamiliesForTheTestDisplay)
{
    struct Family {
        const char *chart;
        const char *family;
        int count;
    };
    // Family names are compared exactly, so "label1" in consonants and "Label1" in vowels are
    // different names.
    const Family families[] = {
        {":/charts/consonants.chart", "Line1", 25}, {":/charts/consonants.chart", "label1", 55},
        {":/charts/consonants.chart", "Shape1", 10}, {":/charts/consonants.chart", "Frame1", 1},
        {":/charts/consonants.chart", "Frame2", 1},  {":/charts/consonants.chart", "lblSmile", 1},
        {":/charts/consonants.chart", "lblFrown", 1}, {":/charts/vowels.chart", "Line1", 10},
        {":/charts/vowels.chart", "Label1", 7},      {":/charts/vowels.chart", "Shape1", 11},
        {":/charts/vowels.chart", "lblSmile", 1},    {":/charts/vowels.chart", "lblFrown", 1},
    };
    for (const Family &f : families) {
        SCOPED_TRACE(std::string(f.chart) + " " + f.family);
        const std::optional<ChartDescription> desc = ChartDescription::load(QString::fromLatin1(f.chart));
        ASSERT_TRUE(desc);
        QList<int> indices;
        for (const ChartItem &item : desc->items)
            if (item.family == QLatin1String(f.family))
                indices << item.index;
        // After sorting, the right count together with indices[i] == i proves that each index from
        // 0 to count-1 occurs once, whatever the order in the file.
        std::sort(indices.begin(), indices.end());
        ASSERT_EQ(indices.size(), f.count);
        for (int i = 0; i < f.count; ++i)
            EXPECT_EQ(indices[i], i); // indexed from 0 without gaps or repeats
    }
}

TEST(ChartDescription, ConsonantCellsByContainerAndState)
{
    const std::optional<ChartDescription> desc = ChartDescription::load(QStringLiteral(":/charts/consonants.chart"));
    ASSERT_TRUE(desc);
    ASSERT_EQ(desc->cells.size(), 85);
    for (int i = 0; i < 85; ++i) {
        // The labiodental flap (84) sits in the pulmonic table on the window.
        const QString expect = i < 58 || i == 84 ? QString() : i < 72 ? QStringLiteral("Frame1") : QStringLiteral("Frame2");
        EXPECT_EQ(desc->cells[i].container, expect) << i;
        // Cell 71 is the only disabled cell.
        EXPECT_EQ(desc->cells[i].enabled, i != 71) << i;
        // Ejectives are built light grey.
        EXPECT_EQ(desc->cells[i].colourState == SymbolLabel::Colours::Custom, i >= 68 && i <= 71) << i;
    }
    // A few places straight from the layout tables.
    EXPECT_EQ(QPoint(desc->cells[0].left, desc->cells[0].top), QPoint(1200, 285));
    // Positions are checked as stored. For a cell inside a frame, such as 62, they are relative to
    // that frame's origin.
    EXPECT_EQ(QPoint(desc->cells[57].left, desc->cells[57].top), QPoint(6540, 2685));
    EXPECT_EQ(QPoint(desc->cells[62].left, desc->cells[62].top), QPoint(75, 1530));
    EXPECT_EQ(QPoint(desc->cells[83].left, desc->cells[83].top), QPoint(4440, 1650));
    // ⱱ in the tap or flap row under labiodental, below ɱ and beside ɾ's row.
    EXPECT_EQ(QPoint(desc->cells[84].left, desc->cells[84].top), QPoint(desc->cells[14].left, desc->cells[23].top));
    EXPECT_EQ(desc->cells[29].width, 315);
}

TEST(ChartDescription, CellsDoNotOverlapAndStayInTheWindow)
{
    for (const Chart &chart : kCharts) {
        SCOPED_TRACE(chart.description);
        const std::optional<ChartDescription> desc = ChartDescription::load(QString::fromLatin1(chart.description));
        ASSERT_TRUE(desc);
        // Finds the frame item whose family matches the container name. A cell with no container,
        // or no matching frame, gets origin (0,0), so its coordinates count as window coordinates.
        auto origin = [&](const QString &frame) {
            for (const ChartItem &f : desc->items)
                if (f.itemKind == ChartItem::Kind::Frame && f.family == frame)
                    return QPoint(f.left, f.top);
            return QPoint();
        };
        QVector<QRect> rects;
        for (const SymbolLabel &c : desc->cells)
            rects << QRect(origin(c.container) + QPoint(c.left, c.top), QSize(c.width, c.height));
        const QRect window(0, 0, desc->width, desc->height);
        for (int i = 0; i < rects.size(); ++i) {
            // The whole cell must lie inside the chart size.
            EXPECT_TRUE(window.contains(rects[i])) << "cell " << i;
            // Each pair is checked once, which for 85 cells is 3570 pairs. A QRect's right edge is
            // x+w-1, so cells that only touch do not count as intersecting.
            for (int j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(rects[i].intersects(rects[j])) << "cells " << i << " and " << j;
        }
    }
}

TEST(ChartDescription, BadTextIsReportedWithItsLine)
{
    struct Case {
        const char *text;
        const char *error;
    };
    // Line numbers count from 1, including the chart line. Errors about the file as a whole, such
    // as no chart size, cell 0 missing or no frame Frame9, carry no line number.
    const Case cases[] = {
        {"cell 0 1 2 3 4 sym=\"p\"", "no chart size"},
        {"chart 100 100\ncell 0 x 2 3 4 sym=\"p\"", "line 2: expected a number in field 3"},
        {"chart 100 100\ncell 0 1 2 3 4", "line 2: sym= or codes= missing"},
        {"chart 100 100\ncell 0 1 2 3 4 sym=\"ж\"", "line 2: symbol not in the code page: ж"},
        {"chart 100 100\ncell 0 1 2 3 4 codes=300", "line 2: bad code 300"},
        {"chart 100 100\ncell 1 1 2 3 4 sym=\"p\"", "cell 0 is missing"},
        {"chart 100 100\ncell 0 1 2 3 4 sym=\"p\"\ncell 0 1 2 3 4 sym=\"b\"", "line 3: cell index 0 is negative or repeated"},
        {"chart 100 100\nlabel label1 0 1 2 \"open", "line 2: unclosed quotation mark"},
        {"chart 100 100\nwidget x", "line 2: unknown item widget"},
        {"chart 100 100\nline Line1 0 1 2 3 4 in=Frame9", "no frame Frame9"},
        {"chart 100 100\nmark lblSmile 1 2 3 4 grin", "line 2: a mark is smile or frown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString error;
        // Parsing must fail, and the error text must match exactly.
        EXPECT_FALSE(ChartDescription::parse(QString::fromUtf8(c.text), &error));
        EXPECT_EQ(error, QString::fromUtf8(c.error));
    }
    QString error;
    EXPECT_FALSE(ChartDescription::load(QStringLiteral("/nonexistent/x.chart"), &error));
    // Valid text that covers a comment line, a frame, a cell placed in that frame with auto,
    // disabled, back= and codes=, and a label with quoted text containing a blank, plain, width=
    // and wrap.
    const auto ok = ChartDescription::parse(
        QStringLiteral("# comment\nchart 100 200\nframe F 10 10 50 50 \" cap \"\ncell 0 1 2 3 4 in=F auto disabled "
                       "back=#c0c0c0 codes=112,098\nlabel L 3 5 6 \"a b\" plain width=40 wrap\n"),
        &error);
    ASSERT_TRUE(ok) << error.toStdString();
    // codes=112,098 reads the same form that codeList writes, and gives "pb".
    EXPECT_EQ(ok->cells[0].caption, QByteArray("pb"));
    EXPECT_FALSE(ok->cells[0].enabled);
    EXPECT_TRUE(ok->cells[0].autoSize);
    EXPECT_EQ(ok->cells[0].backColor, QColor(0xC0, 0xC0, 0xC0));
    // Cells go to the cells list, so items holds only the frame and then the label. Blanks inside
    // quotation marks are kept, including leading and trailing ones.
    EXPECT_EQ(ok->items[0].text, QStringLiteral(" cap "));
    EXPECT_EQ(ok->items[1].text, QStringLiteral("a b"));
    // The label marked plain is expected not to be bold.
    EXPECT_FALSE(ok->items[1].bold);
    EXPECT_TRUE(ok->items[1].wordWrap);
}
