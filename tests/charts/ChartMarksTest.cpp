// Combining marks and crowded symbols, looked at pixel by pixel at 96 and
// 192 dpi: every mark drawn large enough to read, where it belongs on its
// letter, inside its cell and clear of the lines; symbols clear of the lines
// and text around them.
#include "charts/ChartImages.h"
#include "charts/InkText.h"
#include "charts/PhoneticCodePage.h"

#include <QHash>
#include <QPainter>
#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>
#include <gtest/gtest.h>

void PrintTo(const QRect &r, std::ostream *os);

namespace {

constexpr int kFactors[] = {1, 2}; // 96 and 192 dpi
constexpr int kSearch = 8;          // pixels around a cell where its ink may stray

// Which pixels are ink: clearly darker than the paper. Fainter fringes of
// anti-aliasing do not count, so a mark must be more than a smudge.
class Mask {
public:
    explicit Mask(const QImage &img) : m_w(img.width()), m_h(img.height()), m_bits(size_t(m_w) * m_h)
    {
        const int paper = qGray(TestPalette().color(QPalette::Button).rgb());
        for (int y = 0; y < m_h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < m_w; ++x)
                m_bits[size_t(y) * m_w + x] = qGray(line[x]) < paper - 64;
        }
    }
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h && m_bits[size_t(y) * m_w + x]; }
    bool At(QPoint p) const { return At(p.x(), p.y()); }
    // Ink within the distance of the point, the point included.
    bool Near(QPoint p, int distance) const
    {
        for (int dy = -distance; dy <= distance; ++dy)
            for (int dx = -distance; dx <= distance; ++dx)
                if (At(p.x() + dx, p.y() + dy))
                    return true;
        return false;
    }

private:
    int m_w, m_h;
    std::vector<char> m_bits;
};

using Pixels = QList<QPoint>;

QRect Bounds(const Pixels &px)
{
    QRect r;
    for (QPoint p : px)
        r |= QRect(p, QSize(1, 1));
    return r;
}

// The ink in the area that one drawing has and the other has not.
Pixels Added(const Mask &with, const Mask &without, const QRect &area)
{
    Pixels out;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (with.At(x, y) && !without.At(x, y))
                out << QPoint(x, y);
    return out;
}

// Every pixel in the area that differs, faintest fringes included.
Pixels Changed(const QImage &with, const QImage &without, const QRect &area)
{
    Pixels out;
    const QRect r = area & with.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                out << QPoint(x, y);
    return out;
}

// A chart as its window shows it (filled cells behind the furniture), with
// one change made to it.
class Chart {
public:
    explicit Chart(const QString &name, bool cellsBehind = true)
    {
        QString error;
        const std::optional<ChartDescription> d =
            ChartDescription::Load(QStringLiteral(":/charts/%1.chart").arg(name), &error);
        EXPECT_TRUE(d) << error.toStdString();
        m_desc = d.value_or(ChartDescription());
        for (SymbolLabel &c : m_desc.Cells)
            c.Behind = cellsBehind;
    }
    const ChartDescription &Description() const { return m_desc; }

    QImage Draw(double factor, const std::function<void(ChartModel &)> &change = {}) const
    {
        ChartModel model(m_desc);
        if (change)
            change(model);
        return ::Draw(model, factor);
    }
    QRect CellRect(double factor, int i) const
    {
        const ChartModel model(m_desc);
        return ChartPainter(model, ChartMapping::Scaled(factor), {}).CellRect(i);
    }
    QRect ItemRect(double factor, const ChartItem &item) const
    {
        const ChartModel model(m_desc);
        return ChartPainter(model, ChartMapping::Scaled(factor), {}).ItemRect(item);
    }

private:
    ChartDescription m_desc;
};

// Something in a chart that shows text: a cell or a symbol item.
struct Piece {
    std::string what;
    QString text;
    std::function<void(ChartModel &, const QString &)> setText;
    std::function<QRect(const Chart &, double)> rect;
};

QByteArray Codes(const QString &text)
{
    const std::optional<QByteArray> codes = PhoneticCodePage::FromText(text);
    EXPECT_TRUE(codes) << text.toStdString();
    return codes.value_or(QByteArray());
}

Piece CellPiece(const Chart &chart, int i)
{
    return {"cell " + std::to_string(i), ChartModel::CellText(chart.Description().Cells[i]),
            [i](ChartModel &m, const QString &t) { m.Cell(i).Caption = Codes(t); },
            [i](const Chart &c, double f) { return c.CellRect(f, i); }};
}

Piece ItemPiece(const Chart &chart, const ChartItem &item)
{
    const QString family = item.Family;
    const int index = item.Index;
    auto set = [family, index](ChartModel &m, const QString &t) {
        ChartItem *it = m.Item(family, index);
        if (it->ItemKind == ChartItem::Kind::Symbol)
            it->Codes = Codes(t);
        else
            it->Text = t;
    };
    auto rect = [family, index](const Chart &c, double f) {
        for (const ChartItem &it : c.Description().Items)
            if (it.Family == family && it.Index == index)
                return c.ItemRect(f, it);
        return QRect();
    };
    return {family.toStdString() + " " + std::to_string(index), ChartModel::ItemText(item), set, rect};
}

// The piece drawn at the factor, and everything else drawn without it;
// the same change made to both first.
struct Drawn {
    QImage with;
    QImage without;
    QRect rect;
    Pixels ink;     // its clear ink
    Pixels touched; // every pixel it changes
};

Drawn DrawPiece(const Chart &chart, const Piece &piece, double factor,
                const std::function<void(ChartModel &)> &change = [](ChartModel &) {})
{
    Drawn d;
    d.with = chart.Draw(factor, change);
    d.without = chart.Draw(factor, [&](ChartModel &m) {
        change(m);
        piece.setText(m, QString());
    });
    d.rect = piece.rect(chart, factor);
    const QRect area = d.rect.adjusted(-kSearch, -kSearch, kSearch, kSearch);
    d.ink = Added(Mask(d.with), Mask(d.without), area);
    d.touched = Changed(d.with, d.without, area);
    return d;
}

// Nothing the piece draws lies outside its rectangle (when it has to keep
// in it) or within the distance of anything else's ink.
void ExpectApart(const Drawn &d, bool inside, int distance = 1)
{
    const Mask others(d.without);
    int outside = 0, touching = 0;
    QPoint firstOutside, firstTouching;
    for (QPoint p : d.touched) {
        if (inside && !d.rect.contains(p) && outside++ == 0)
            firstOutside = p;
        if (others.Near(p, distance) && touching++ == 0)
            firstTouching = p;
    }
    EXPECT_EQ(outside, 0) << "drawn outside " << testing::PrintToString(d.rect) << ", first at " << firstOutside.x()
                          << "," << firstOutside.y();
    EXPECT_EQ(touching, 0) << "touching other ink, first at " << firstTouching.x() << "," << firstTouching.y();
}

enum class Where { Above, Below, Through };

struct MarkRule {
    Where where;
    int minHeight96; // pixels of ink from top to bottom
    int minHeight192;
    bool wave;       // a tilde: its columns' tops at more than one height
};

// Every combining mark the charts draw, and how it must come out. Most are
// small shapes that need 4 pixels at 96 dpi to be told apart; bars and dots
// are flat by nature.
const QHash<char32_t, MarkRule> &Rules()
{
    static const QHash<char32_t, MarkRule> rules = {
        {0x0303, {Where::Above, 3, 4, true}},   // tilde
        {0x0308, {Where::Above, 2, 3, false}},  // diaeresis
        {0x031A, {Where::Above, 4, 5, false}},  // left angle above
        {0x033D, {Where::Above, 4, 5, false}},  // x above
        {0x0325, {Where::Below, 4, 6, false}},  // ring below
        {0x032C, {Where::Below, 3, 4, false}},  // caron below
        {0x0339, {Where::Below, 4, 5, false}},  // right half ring
        {0x031C, {Where::Below, 4, 5, false}},  // left half ring
        {0x031F, {Where::Below, 4, 5, false}},  // plus below
        {0x0320, {Where::Below, 1, 2, false}},  // minus below
        {0x0329, {Where::Below, 4, 5, false}},  // vertical line below
        {0x032F, {Where::Below, 3, 4, false}},  // inverted breve below
        {0x0324, {Where::Below, 2, 3, false}},  // diaeresis below
        {0x0330, {Where::Below, 3, 4, true}},   // tilde below
        {0x033C, {Where::Below, 3, 4, false}},  // seagull
        {0x031D, {Where::Below, 4, 5, false}},  // up tack
        {0x031E, {Where::Below, 4, 5, false}},  // down tack
        {0x0318, {Where::Below, 4, 5, false}},  // left tack
        {0x0319, {Where::Below, 4, 5, false}},  // right tack
        {0x032A, {Where::Below, 4, 5, false}},  // bridge
        {0x033A, {Where::Below, 4, 5, false}},  // inverted bridge
        {0x033B, {Where::Below, 4, 5, false}},  // square
        {0x0334, {Where::Through, 3, 4, true}}, // tilde overlay
    };
    return rules;
}

// The text without its combining marks, and the marks.
std::pair<QString, QList<char32_t>> SplitMarks(const QString &text)
{
    QString letters;
    QList<char32_t> marks;
    for (char32_t c : text.toUcs4()) {
        if (QChar::category(c) == QChar::Mark_NonSpacing)
            marks << c;
        else
            letters += QString::fromUcs4(&c, 1);
    }
    return {letters, marks};
}

// The mark's pixels: what the piece draws with its mark and not without,
// once its letters (wherever the mark moved them) are taken away.
struct Isolated {
    Pixels mark;
    QRect letters;
};

Isolated IsolateMark(const Chart &chart, const Piece &piece, const Drawn &d, int factor, const QString &letters)
{
    const Mask with(d.with), empty(d.without);
    const Mask bare(chart.Draw(factor, [&](ChartModel &m) { piece.setText(m, letters); }));
    const QRect area = d.rect.adjusted(-kSearch, -kSearch, kSearch, kSearch);
    const Pixels letterInk = Added(bare, empty, area);
    // Where the letters are in the drawing with the mark: the shift that
    // covers most of their ink.
    QPoint best;
    int most = -1;
    for (int dy = -kSearch; dy <= kSearch; ++dy)
        for (int dx = -kSearch; dx <= kSearch; ++dx) {
            int n = 0;
            for (QPoint p : letterInk)
                n += with.At(p + QPoint(dx, dy));
            if (n > most) {
                most = n;
                best = QPoint(dx, dy);
            }
        }
    QSet<QPoint> letterNear;
    for (QPoint p : letterInk)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                letterNear.insert(p + best + QPoint(dx, dy));
    Isolated out;
    out.letters = Bounds(letterInk).translated(best);
    for (QPoint p : d.ink)
        if (!letterNear.contains(p))
            out.mark << p;
    return out;
}

// A wave has columns whose topmost ink lies at different heights.
int WaveHeights(const Pixels &px)
{
    QHash<int, int> tops;
    for (QPoint p : px) {
        auto it = tops.find(p.x());
        if (it == tops.end())
            tops.insert(p.x(), p.y());
        else
            *it = std::min(*it, p.y());
    }
    return int(QSet<int>(tops.cbegin(), tops.cend()).size());
}

void ExpectMarkVisible(const Chart &chart, const Piece &piece, int factor)
{
    const auto [letters, marks] = SplitMarks(piece.text);
    ASSERT_EQ(marks.size(), 1) << "one mark to a piece";
    ASSERT_TRUE(Rules().contains(marks.front())) << "no rule for U+" << std::hex << unsigned(marks.front());
    const MarkRule rule = Rules().value(marks.front());
    const Drawn d = DrawPiece(chart, piece, factor);
    ExpectApart(d, false);
    const Isolated iso = IsolateMark(chart, piece, d, factor, letters);
    const QRect mark = Bounds(iso.mark);
    ASSERT_FALSE(mark.isEmpty()) << "no mark to be seen";
    EXPECT_TRUE(d.rect.contains(mark)) << testing::PrintToString(mark) << " outside " << testing::PrintToString(d.rect);
    EXPECT_GE(mark.height(), factor == 1 ? rule.minHeight96 : rule.minHeight192) << testing::PrintToString(mark);
    switch (rule.where) {
    case Where::Above:
        EXPECT_LT(mark.bottom(), iso.letters.center().y()) << "not above its letter";
        break;
    case Where::Below:
        EXPECT_GT(mark.top(), iso.letters.center().y()) << "not below its letter";
        break;
    case Where::Through:
        EXPECT_TRUE(iso.letters.contains(mark.center())) << "not through its letter "
                                                         << testing::PrintToString(iso.letters);
        break;
    }
    if (rule.wave)
        EXPECT_GE(WaveHeights(iso.mark), 2) << "a flat bar, not a wave";
}

} // namespace

TEST(ChartMarks, EveryDiacriticMarkIsVisibleInItsCellAndClearOfTheLines)
{
    const Chart chart(QStringLiteral("diacritics"));
    std::vector<Piece> pieces;
    for (int i = 0; i < int(chart.Description().Cells.size()); ++i)
        pieces.push_back(CellPiece(chart, i));
    // The dotted circles that show each mark on its own.
    for (const ChartItem &item : chart.Description().Items)
        if (item.Family == QLatin1String("lblMark"))
            pieces.push_back(ItemPiece(chart, item));
    ASSERT_EQ(pieces.size(), 46u + 31u);
    int marked = 0;
    for (const Piece &piece : pieces) {
        if (!InkText::HasMarks(piece.text))
            continue;
        ++marked;
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            ExpectMarkVisible(chart, piece, factor);
        }
    }
    EXPECT_EQ(marked, 32 + 23);
}

TEST(ChartMarks, SymbolsStayClearOfColumnLinesAndText)
{
    const Chart chart(QStringLiteral("consonants"));
    // Every cell (ɰ fills its cell to the velar column's line) against the
    // column lines alone: the row lines are left out of both drawings.
    const auto noRowLines = [](ChartModel &m) {
        for (ChartItem *line : m.Family(QStringLiteral("Line1")))
            if (line->Top == line->Y2)
                line->Visible = false;
    };
    for (int i = 0; i < int(chart.Description().Cells.size()); ++i) {
        const Piece piece = CellPiece(chart, i);
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            const Drawn d = DrawPiece(chart, piece, factor, noRowLines);
            ASSERT_FALSE(d.ink.isEmpty());
            // Two clear pixels: one alone beside a stem reads as touching.
            ExpectApart(d, false, 2);
        }
    }
    // The tie bars: the examples under the text that introduces them, and
    // the two cells beside it, clear of it and of everything else.
    std::vector<Piece> ties{CellPiece(chart, 82), CellPiece(chart, 83)};
    for (const ChartItem &item : chart.Description().Items)
        if (item.Family == QLatin1String("label1") && (item.Index == 52 || item.Index == 54))
            ties.push_back(ItemPiece(chart, item));
    ASSERT_EQ(ties.size(), 4u);
    for (const Piece &piece : ties) {
        ASSERT_TRUE(InkText::HasMarks(piece.text)) << piece.what;
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            ExpectApart(DrawPiece(chart, piece, factor), false);
        }
    }
}

// The quadrilateral as the vowel window draws it, its cells in front: every
// line whole from end to end, no cell's box breaking it, and every symbol
// clear of the lines and dots.
TEST(ChartMarks, VowelLinesAreWholeAndClearOfTheSymbols)
{
    const Chart chart(QStringLiteral("vowels"), false);
    const ChartModel model(chart.Description());
    for (int factor : kFactors) {
        SCOPED_TRACE(std::to_string(96 * factor) + " dpi");
        const Mask ink(chart.Draw(factor));
        const ChartMapping map = ChartMapping::Scaled(factor);
        int lines = 0;
        for (const ChartItem &line : chart.Description().Items) {
            if (line.ItemKind != ChartItem::Kind::Line)
                continue;
            ++lines;
            const QPointF o = model.Origin(line.Container);
            const QPointF a = map.ToDevice(o + QPointF(line.Left, line.Top));
            const QPointF b = map.ToDevice(o + QPointF(line.X2, line.Y2));
            const int steps = int(QLineF(a, b).length());
            int gaps = 0;
            QPoint first;
            for (int k = 0; k <= steps; ++k) {
                const QPoint p = (a + (b - a) * k / steps).toPoint();
                if (!ink.Near(p, 1) && gaps++ == 0)
                    first = p;
            }
            EXPECT_EQ(gaps, 0) << "line " << line.Index << " broken, first at " << first.x() << "," << first.y();
        }
        EXPECT_EQ(lines, 10);
    }
    for (int i = 0; i < int(chart.Description().Cells.size()); ++i) {
        const Piece piece = CellPiece(chart, i);
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            const Drawn d = DrawPiece(chart, piece, factor);
            ASSERT_FALSE(d.ink.isEmpty());
            ExpectApart(d, false);
        }
    }
}

// The column headings of the Americanist consonant pages, page by page:
// each inside its box and clear of the rules and its neighbours, a word too
// long for the box ("Retroflexed") made to fit rather than run over.
TEST(ChartMarks, AmericanistHeadingsStayInTheirBoxes)
{
    const Chart chart(QStringLiteral("americanist-consonants"));
    int headings = 0;
    for (const ChartItem &heading : chart.Description().Items) {
        if (heading.Family != QLatin1String("lblCol"))
            continue;
        ++headings;
        const QString page = heading.Container;
        const auto onlyItsPage = [page, &chart](ChartModel &m) {
            for (const ChartItem &it : chart.Description().Items)
                if (it.ItemKind == ChartItem::Kind::Frame && it.TabPage)
                    m.Item(it.Family)->Visible = it.Family == page;
        };
        const Piece piece = ItemPiece(chart, heading);
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            const Drawn d = DrawPiece(chart, piece, factor, onlyItsPage);
            ASSERT_FALSE(d.ink.isEmpty());
            ExpectApart(d, true);
        }
    }
    EXPECT_GT(headings, 20);
}

// Text that sat on lines or on other text: each label and symbol of these
// families clear of all other ink (the Americanist vowels' brackets and
// the quadrilateral's lines, the stacked marks of [ḱ̓] under cʼ, "Velarized
// or Pharyngealized" beside ɫ, the suprasegmental marks and their names).
TEST(ChartMarks, LabelsClearOfLinesAndOtherText)
{
    const struct {
        const char *chart;
        QStringList families;
    } cases[] = {
        {"americanist-ipa-vowels", {QStringLiteral("lblAmer"), QStringLiteral("lblIpa")}},
        {"americanist-vowels", {QStringLiteral("lblVowel")}},
        {"americanist-ipa-consonants", {QStringLiteral("lblAmer")}},
        {"diacritics", {QStringLiteral("label1")}},
        {"suprasegmentals", {QStringLiteral("label1"), QStringLiteral("lblMark")}},
    };
    for (const auto &c : cases) {
        const Chart chart(QString::fromLatin1(c.chart));
        int pieces = 0;
        for (const ChartItem &item : chart.Description().Items) {
            if (!c.families.contains(item.Family) || !item.Visible)
                continue;
            // Of the many consonants, the ejectives, whose marks above reached
            // the symbols over them (cʼ read as çʼ).
            if (item.Family == QLatin1String("lblAmer") && QLatin1String(c.chart) == QLatin1String("americanist-ipa-consonants")
                && (item.Index < 65 || item.Index > 69))
                continue;
            ++pieces;
            const Piece piece = ItemPiece(chart, item);
            for (int factor : kFactors) {
                SCOPED_TRACE(std::string(c.chart) + " " + piece.what + " " + piece.text.toStdString() + " at "
                             + std::to_string(96 * factor) + " dpi");
                const Drawn d = DrawPiece(chart, piece, factor);
                ASSERT_FALSE(d.ink.isEmpty());
                ExpectApart(d, false);
            }
        }
        EXPECT_GE(pieces, 5) << c.chart;
    }
}

// Each suprasegmental mark stands level with the name of its row: its ink's
// middle within the height of the name's letters (ˌ sat level with "Long").
TEST(ChartMarks, SuprasegmentalMarksLevelWithTheirNames)
{
    const Chart chart(QStringLiteral("suprasegmentals"));
    const ChartModel model(chart.Description());
    for (int row = 0; row < 9; ++row) {
        const ChartItem *mark = model.Item(QStringLiteral("lblMark"), row);
        const ChartItem *name = model.Item(QStringLiteral("label1"), 4 + row);
        ASSERT_TRUE(mark && name);
        for (int factor : kFactors) {
            SCOPED_TRACE(ChartModel::ItemText(*mark).toStdString() + " beside " + name->Text.toStdString() + " at "
                         + std::to_string(96 * factor) + " dpi");
            const QRect markInk = Bounds(DrawPiece(chart, ItemPiece(chart, *mark), factor).ink);
            const QRect nameInk = Bounds(DrawPiece(chart, ItemPiece(chart, *name), factor).ink);
            ASSERT_FALSE(markInk.isEmpty());
            ASSERT_FALSE(nameInk.isEmpty());
            EXPECT_GE(markInk.center().y(), nameInk.top()) << testing::PrintToString(markInk) << " "
                                                           << testing::PrintToString(nameInk);
            EXPECT_LE(markInk.center().y(), nameInk.bottom()) << testing::PrintToString(markInk) << " "
                                                              << testing::PrintToString(nameInk);
        }
    }
}

// The ink of one label or symbol where the whole chart puts it, on paper.
QImage DrawOne(const ChartModel &model, const ChartItem &item, int factor)
{
    const ChartPainter painter(model, ChartMapping::Scaled(factor), TestPalette());
    QImage img(painter.ChartRect().size(), QImage::Format_RGB32);
    img.fill(TestPalette().color(QPalette::Button));
    QPainter p(&img);
    p.setPen(Qt::black);
    painter.PaintOne(p, item);
    return img;
}

// Whether the text has a combining mark on the given side of its letters.
bool HasMarkBelow(const QString &text, bool below)
{
    for (char32_t c : text.toUcs4()) {
        if (QChar::category(c) != QChar::Mark_NonSpacing)
            continue;
        const int ccc = QChar::combiningClass(c);
        const bool under = ccc == 202 || ccc == 218 || ccc == 220 || ccc == 222 || ccc == 233 || ccc == 240;
        if (under == below && ccc != 1)
            return true;
    }
    return false;
}

// The Americanist consonants beside their IPA, each cell an IPA line over
// its Americanist line in brackets. Where marks lie between the two (the
// IPA's below its letters, the Americanist's above), stacked ones above
// all, the two keep two clear pixels (four at 192 dpi) between their inks;
// elsewhere they do not touch. Each keeps inside its cell, clear of its
// lines. A pixel apart read as touching: the ring of r̥ on the tilde of R̃,
// the hooks of ʃ̢ ʒ̢ on the carons of ṣ̌ ẓ̌, the up tack of ʟ̝̊ on ł̣.
TEST(ChartMarks, AmericanistMarksKeepAClearGapFromTheRowAbove)
{
    const Chart chart(QStringLiteral("americanist-ipa-consonants"));
    const ChartModel model(chart.Description());
    QList<double> rows; // the row lines, in twips
    for (const ChartItem &line : chart.Description().Items)
        if (line.Family == QLatin1String("lnRow"))
            rows << line.Top;
    std::sort(rows.begin(), rows.end());
    int pairs = 0;
    for (const ChartItem &amer : chart.Description().Items) {
        if (amer.Family != QLatin1String("lblAmer"))
            continue;
        const ChartItem *ipa = model.Item(QStringLiteral("lblIpa"), amer.Index);
        ASSERT_TRUE(ipa) << amer.Index;
        const QString texts = ChartModel::ItemText(*ipa) + ChartModel::ItemText(amer);
        if (!InkText::HasMarks(texts))
            continue;
        const bool between = HasMarkBelow(ChartModel::ItemText(*ipa), true)
                             || HasMarkBelow(ChartModel::ItemText(amer), false);
        pairs += between;
        const auto below = std::upper_bound(rows.cbegin(), rows.cend(), amer.Top);
        ASSERT_TRUE(below != rows.cbegin() && below != rows.cend());
        for (int factor : kFactors) {
            SCOPED_TRACE(texts.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            const ChartPainter painter(model, ChartMapping::Scaled(factor), {});
            const QRect cell = painter.ItemRect(amer);
            const int top = painter.Mapping().ToDevice(QPointF(0, *(below - 1))).y();
            const int bottom = painter.Mapping().ToDevice(QPointF(0, *below)).y();
            const Mask all(Draw(model, factor));
            const Mask upper(DrawOne(model, *model.Item(QStringLiteral("lblIpa"), amer.Index), factor));
            const Mask lower(DrawOne(model, amer, factor));
            const int gap = between ? 2 * factor : 1;
            int near = 0, nearLines = 0, outside = 0;
            QPoint firstNear, firstNearLines, firstOutside;
            for (int y = top - kSearch; y <= bottom + kSearch; ++y)
                for (int x = cell.left() - kSearch; x <= cell.right() + kSearch; ++x) {
                    const bool inUpper = upper.At(x, y), inLower = lower.At(x, y);
                    if (!inUpper && !inLower)
                        continue;
                    const Mask &other = inUpper ? lower : upper;
                    if (other.Near(QPoint(x, y), gap) && near++ == 0)
                        firstNear = QPoint(x, y);
                    // The rest of the chart: its lines and other cells.
                    bool lines = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            lines |= all.At(x + dx, y + dy) && !upper.At(x + dx, y + dy) && !lower.At(x + dx, y + dy);
                    if (lines && nearLines++ == 0)
                        firstNearLines = QPoint(x, y);
                    if ((y <= top || y >= bottom || x < cell.left() || x > cell.right()) && outside++ == 0)
                        firstOutside = QPoint(x, y);
                }
            EXPECT_EQ(near, 0) << "the two lines of the cell within " << gap << " pixels, first at " << firstNear.x()
                               << "," << firstNear.y();
            EXPECT_EQ(nearLines, 0) << "touching the lines, first at " << firstNearLines.x() << ","
                                    << firstNearLines.y();
            EXPECT_EQ(outside, 0) << "outside the cell, first at " << firstOutside.x() << "," << firstOutside.y();
        }
    }
    EXPECT_GE(pairs, 20);
}

// A selected symbol is drawn in the highlight's text colour: all of it lies
// on the highlight, none hangs out of the box onto the paper, where it
// would all but vanish (the p of k͡p, pushed down by its tie).
TEST(ChartMarks, SelectedSymbolsLieWhollyOnTheirHighlight)
{
    const QColor highlight = TestPalette().color(QPalette::Highlight);
    for (const char *name : {"consonants", "vowels", "diacritics", "suprasegmentals"}) {
        const Chart chart(QString::fromLatin1(name));
        for (int i = 0; i < int(chart.Description().Cells.size()); ++i) {
            const Piece piece = CellPiece(chart, i);
            const auto select = [i](ChartModel &m) { m.Cell(i).ColourState = SymbolLabel::Colours::Selected; };
            for (int factor : kFactors) {
                SCOPED_TRACE(std::string(name) + " " + piece.what + " " + piece.text.toStdString() + " at "
                             + std::to_string(96 * factor) + " dpi");
                const Drawn d = DrawPiece(chart, piece, factor, select);
                Pixels box;
                const QRect area = d.rect.adjusted(-kSearch, -kSearch, kSearch, kSearch) & d.with.rect();
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        if (d.with.pixelColor(x, y) == highlight)
                            box << QPoint(x, y);
                ASSERT_FALSE(box.isEmpty());
                const QRect highlighted = Bounds(box);
                int off = 0;
                QPoint first;
                for (QPoint p : d.touched)
                    if (!highlighted.contains(p) && off++ == 0)
                        first = p;
                EXPECT_EQ(off, 0) << "off the highlight " << testing::PrintToString(highlighted) << ", first at "
                                  << first.x() << "," << first.y();
            }
        }
    }
}
