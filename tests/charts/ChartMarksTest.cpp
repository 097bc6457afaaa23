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

void printTo(const QRect &r, std::ostream *os);

namespace {

constexpr int kFactors[] = {1, 2}; // 96 and 192 dpi
constexpr int kSearch = 8;          // pixels around a cell where its ink may stray

// Which pixels are ink: clearly darker than the paper. Fainter fringes of
// anti-aliasing do not count, so a mark must be more than a smudge.
class Mask {
public:
    explicit Mask(const QImage &img) : m_w(img.width()), m_h(img.height()), m_bits(size_t(m_w) * m_h)
    {
        const int paper = qGray(testPalette().color(QPalette::Button).rgb());
        for (int y = 0; y < m_h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < m_w; ++x)
                m_bits[size_t(y) * m_w + x] = qGray(line[x]) < paper - 64;
        }
    }
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h && m_bits[size_t(y) * m_w + x]; }
    bool at(QPoint p) const { return at(p.x(), p.y()); }
    // Ink within the distance of the point, the point included.
    bool near(QPoint p, int distance) const
    {
        for (int dy = -distance; dy <= distance; ++dy)
            for (int dx = -distance; dx <= distance; ++dx)
                if (at(p.x() + dx, p.y() + dy))
                    return true;
        return false;
    }

private:
    int m_w, m_h;
    std::vector<char> m_bits;
};

using Pixels = QList<QPoint>;

QRect bounds(const Pixels &px)
{
    QRect r;
    for (QPoint p : px)
        r |= QRect(p, QSize(1, 1));
    return r;
}

// The ink in the area that one drawing has and the other has not.
Pixels added(const Mask &with, const Mask &without, const QRect &area)
{
    Pixels out;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (with.at(x, y) && !without.at(x, y))
                out << QPoint(x, y);
    return out;
}

// Every pixel in the area that differs, faintest fringes included.
Pixels changed(const QImage &with, const QImage &without, const QRect &area)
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
            ChartDescription::load(QStringLiteral(":/charts/%1.chart").arg(name), &error);
        EXPECT_TRUE(d) << error.toStdString();
        m_desc = d.value_or(ChartDescription());
        for (SymbolLabel &c : m_desc.cells)
            c.behind = cellsBehind;
    }
    const ChartDescription &description() const { return m_desc; }

    QImage draw(double factor, const std::function<void(ChartModel &)> &change = {}) const
    {
        ChartModel model(m_desc);
        if (change)
            change(model);
        return ::draw(model, factor);
    }
    QRect cellRect(double factor, int i) const
    {
        const ChartModel model(m_desc);
        return ChartPainter(model, ChartMapping::scaled(factor), {}).cellRect(i);
    }
    QRect itemRect(double factor, const ChartItem &item) const
    {
        const ChartModel model(m_desc);
        return ChartPainter(model, ChartMapping::scaled(factor), {}).itemRect(item);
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

QByteArray codes(const QString &text)
{
    const std::optional<QByteArray> codesItem = PhoneticCodePage::fromText(text);
    EXPECT_TRUE(codesItem) << text.toStdString();
    return codesItem.value_or(QByteArray());
}

Piece cellPiece(const Chart &chart, int i)
{
    return {"cell " + std::to_string(i), ChartModel::cellText(chart.description().cells[i]),
            [i](ChartModel &m, const QString &t) { m.cell(i).caption = codes(t); },
            [i](const Chart &c, double f) { return c.cellRect(f, i); }};
}

Piece itemPiece(const Chart &chart, const ChartItem &item)
{
    const QString family = item.family;
    const int index = item.index;
    auto set = [family, index](ChartModel &m, const QString &t) {
        ChartItem *it = m.item(family, index);
        if (it->itemKind == ChartItem::Kind::Symbol)
            it->codes = codes(t);
        else
            it->text = t;
    };
    auto rect = [family, index](const Chart &c, double f) {
        for (const ChartItem &it : c.description().items)
            if (it.family == family && it.index == index)
                return c.itemRect(f, it);
        return QRect();
    };
    return {family.toStdString() + " " + std::to_string(index), ChartModel::itemText(item), set, rect};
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

Drawn drawPiece(const Chart &chart, const Piece &piece, double factor,
                const std::function<void(ChartModel &)> &change = [](ChartModel &) {})
{
    Drawn d;
    d.with = chart.draw(factor, change);
    d.without = chart.draw(factor, [&](ChartModel &m) {
        change(m);
        piece.setText(m, QString());
    });
    d.rect = piece.rect(chart, factor);
    const QRect area = d.rect.adjusted(-kSearch, -kSearch, kSearch, kSearch);
    d.ink = added(Mask(d.with), Mask(d.without), area);
    d.touched = changed(d.with, d.without, area);
    return d;
}

// Nothing the piece draws lies outside its rectangle (when it has to keep
// in it) or within the distance of anything else's ink.
void expectApart(const Drawn &d, bool inside, int distance = 1)
{
    const Mask others(d.without);
    int outside = 0, touching = 0;
    QPoint firstOutside, firstTouching;
    for (QPoint p : d.touched) {
        if (inside && !d.rect.contains(p) && outside++ == 0)
            firstOutside = p;
        if (others.near(p, distance) && touching++ == 0)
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
const QHash<char32_t, MarkRule> &rules()
{
    static const QHash<char32_t, MarkRule> rulesItem = {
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
    return rulesItem;
}

// The text without its combining marks, and the marks.
std::pair<QString, QList<char32_t>> splitMarks(const QString &text)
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

Isolated isolateMark(const Chart &chart, const Piece &piece, const Drawn &d, int factor, const QString &letters)
{
    const Mask with(d.with), empty(d.without);
    const Mask bare(chart.draw(factor, [&](ChartModel &m) { piece.setText(m, letters); }));
    const QRect area = d.rect.adjusted(-kSearch, -kSearch, kSearch, kSearch);
    const Pixels letterInk = added(bare, empty, area);
    // Where the letters are in the drawing with the mark: the shift that
    // covers most of their ink.
    QPoint best;
    int most = -1;
    for (int dy = -kSearch; dy <= kSearch; ++dy)
        for (int dx = -kSearch; dx <= kSearch; ++dx) {
            int n = 0;
            for (QPoint p : letterInk)
                n += with.at(p + QPoint(dx, dy));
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
    out.letters = bounds(letterInk).translated(best);
    for (QPoint p : d.ink)
        if (!letterNear.contains(p))
            out.mark << p;
    return out;
}

// A wave has columns whose topmost ink lies at different heights.
int waveHeights(const Pixels &px)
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

void expectMarkVisible(const Chart &chart, const Piece &piece, int factor)
{
    const auto [letters, marks] = splitMarks(piece.text);
    ASSERT_EQ(marks.size(), 1) << "one mark to a piece";
    ASSERT_TRUE(rules().contains(marks.front())) << "no rule for U+" << std::hex << unsigned(marks.front());
    const MarkRule rule = rules().value(marks.front());
    const Drawn d = drawPiece(chart, piece, factor);
    expectApart(d, false);
    const Isolated iso = isolateMark(chart, piece, d, factor, letters);
    const QRect mark = bounds(iso.mark);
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
        EXPECT_GE(waveHeights(iso.mark), 2) << "a flat bar, not a wave";
}

} // namespace

TEST(ChartMarks, EveryDiacriticMarkIsVisibleInItsCellAndClearOfTheLines)
{
    const Chart chart(QStringLiteral("diacritics"));
    std::vector<Piece> pieces;
    for (int i = 0; i < int(chart.description().cells.size()); ++i)
        pieces.push_back(cellPiece(chart, i));
    // The dotted circles that show each mark on its own.
    for (const ChartItem &item : chart.description().items)
        if (item.family == QLatin1String("lblMark"))
            pieces.push_back(itemPiece(chart, item));
    ASSERT_EQ(pieces.size(), 46u + 31u);
    int marked = 0;
    for (const Piece &piece : pieces) {
        if (!InkText::hasMarks(piece.text))
            continue;
        ++marked;
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            expectMarkVisible(chart, piece, factor);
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
        for (ChartItem *line : m.family(QStringLiteral("Line1")))
            if (line->top == line->Y2)
                line->visible = false;
    };
    for (int i = 0; i < int(chart.description().cells.size()); ++i) {
        const Piece piece = cellPiece(chart, i);
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            const Drawn d = drawPiece(chart, piece, factor, noRowLines);
            ASSERT_FALSE(d.ink.isEmpty());
            // Two clear pixels: one alone beside a stem reads as touching.
            expectApart(d, false, 2);
        }
    }
    // The tie bars: the examples under the text that introduces them, and
    // the two cells beside it, clear of it and of everything else.
    std::vector<Piece> ties{cellPiece(chart, 82), cellPiece(chart, 83)};
    for (const ChartItem &item : chart.description().items)
        if (item.family == QLatin1String("label1") && (item.index == 52 || item.index == 54))
            ties.push_back(itemPiece(chart, item));
    ASSERT_EQ(ties.size(), 4u);
    for (const Piece &piece : ties) {
        ASSERT_TRUE(InkText::hasMarks(piece.text)) << piece.what;
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            expectApart(drawPiece(chart, piece, factor), false);
        }
    }
}

// The quadrilateral as the vowel window draws it, its cells in front: every
// line whole from end to end, no cell's box breaking it, and every symbol
// clear of the lines and dots.
TEST(ChartMarks, VowelLinesAreWholeAndClearOfTheSymbols)
{
    const Chart chart(QStringLiteral("vowels"), false);
    const ChartModel model(chart.description());
    for (int factor : kFactors) {
        SCOPED_TRACE(std::to_string(96 * factor) + " dpi");
        const Mask ink(chart.draw(factor));
        const ChartMapping map = ChartMapping::scaled(factor);
        int lines = 0;
        for (const ChartItem &line : chart.description().items) {
            if (line.itemKind != ChartItem::Kind::Line)
                continue;
            ++lines;
            const QPointF o = model.origin(line.container);
            const QPointF a = map.toDevice(o + QPointF(line.left, line.top));
            const QPointF b = map.toDevice(o + QPointF(line.X2, line.Y2));
            const int steps = int(QLineF(a, b).length());
            int gaps = 0;
            QPoint first;
            for (int k = 0; k <= steps; ++k) {
                const QPoint p = (a + (b - a) * k / steps).toPoint();
                if (!ink.near(p, 1) && gaps++ == 0)
                    first = p;
            }
            EXPECT_EQ(gaps, 0) << "line " << line.index << " broken, first at " << first.x() << "," << first.y();
        }
        EXPECT_EQ(lines, 10);
    }
    for (int i = 0; i < int(chart.description().cells.size()); ++i) {
        const Piece piece = cellPiece(chart, i);
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            const Drawn d = drawPiece(chart, piece, factor);
            ASSERT_FALSE(d.ink.isEmpty());
            expectApart(d, false);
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
    for (const ChartItem &heading : chart.description().items) {
        if (heading.family != QLatin1String("lblCol"))
            continue;
        ++headings;
        const QString page = heading.container;
        const auto onlyItsPage = [page, &chart](ChartModel &m) {
            for (const ChartItem &it : chart.description().items)
                if (it.itemKind == ChartItem::Kind::Frame && it.tabPage)
                    m.item(it.family)->visible = it.family == page;
        };
        const Piece piece = itemPiece(chart, heading);
        for (int factor : kFactors) {
            SCOPED_TRACE(piece.what + " " + piece.text.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            const Drawn d = drawPiece(chart, piece, factor, onlyItsPage);
            ASSERT_FALSE(d.ink.isEmpty());
            expectApart(d, true);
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
        for (const ChartItem &item : chart.description().items) {
            if (!c.families.contains(item.family) || !item.visible)
                continue;
            // Of the many consonants, the ejectives, whose marks above reached
            // the symbols over them (cʼ read as çʼ).
            if (item.family == QLatin1String("lblAmer") && QLatin1String(c.chart) == QLatin1String("americanist-ipa-consonants")
                && (item.index < 65 || item.index > 69))
                continue;
            ++pieces;
            const Piece piece = itemPiece(chart, item);
            for (int factor : kFactors) {
                SCOPED_TRACE(std::string(c.chart) + " " + piece.what + " " + piece.text.toStdString() + " at "
                             + std::to_string(96 * factor) + " dpi");
                const Drawn d = drawPiece(chart, piece, factor);
                ASSERT_FALSE(d.ink.isEmpty());
                expectApart(d, false);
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
    const ChartModel model(chart.description());
    for (int row = 0; row < 9; ++row) {
        const ChartItem *mark = model.item(QStringLiteral("lblMark"), row);
        const ChartItem *name = model.item(QStringLiteral("label1"), 4 + row);
        ASSERT_TRUE(mark && name);
        for (int factor : kFactors) {
            SCOPED_TRACE(ChartModel::itemText(*mark).toStdString() + " beside " + name->text.toStdString() + " at "
                         + std::to_string(96 * factor) + " dpi");
            const QRect markInk = bounds(drawPiece(chart, itemPiece(chart, *mark), factor).ink);
            const QRect nameInk = bounds(drawPiece(chart, itemPiece(chart, *name), factor).ink);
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
QImage drawOne(const ChartModel &model, const ChartItem &item, int factor)
{
    const ChartPainter painter(model, ChartMapping::scaled(factor), testPalette());
    QImage img(painter.chartRect().size(), QImage::Format_RGB32);
    img.fill(testPalette().color(QPalette::Button));
    QPainter p(&img);
    p.setPen(Qt::black);
    painter.paintOne(p, item);
    return img;
}

// Whether the text has a combining mark on the given side of its letters.
bool hasMarkBelow(const QString &text, bool below)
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
    const ChartModel model(chart.description());
    QList<double> rows; // the row lines, in twips
    for (const ChartItem &line : chart.description().items)
        if (line.family == QLatin1String("lnRow"))
            rows << line.top;
    std::sort(rows.begin(), rows.end());
    int pairs = 0;
    for (const ChartItem &amer : chart.description().items) {
        if (amer.family != QLatin1String("lblAmer"))
            continue;
        const ChartItem *ipa = model.item(QStringLiteral("lblIpa"), amer.index);
        ASSERT_TRUE(ipa) << amer.index;
        const QString texts = ChartModel::itemText(*ipa) + ChartModel::itemText(amer);
        if (!InkText::hasMarks(texts))
            continue;
        const bool between = hasMarkBelow(ChartModel::itemText(*ipa), true)
                             || hasMarkBelow(ChartModel::itemText(amer), false);
        pairs += between;
        const auto below = std::upper_bound(rows.cbegin(), rows.cend(), amer.top);
        ASSERT_TRUE(below != rows.cbegin() && below != rows.cend());
        for (int factor : kFactors) {
            SCOPED_TRACE(texts.toStdString() + " at " + std::to_string(96 * factor) + " dpi");
            const ChartPainter painter(model, ChartMapping::scaled(factor), {});
            const QRect cell = painter.itemRect(amer);
            const int top = painter.mapping().toDevice(QPointF(0, *(below - 1))).y();
            const int bottom = painter.mapping().toDevice(QPointF(0, *below)).y();
            const Mask all(draw(model, factor));
            const Mask upper(drawOne(model, *model.item(QStringLiteral("lblIpa"), amer.index), factor));
            const Mask lower(drawOne(model, amer, factor));
            const int gap = between ? 2 * factor : 1;
            int near = 0, nearLines = 0, outside = 0;
            QPoint firstNear, firstNearLines, firstOutside;
            for (int y = top - kSearch; y <= bottom + kSearch; ++y)
                for (int x = cell.left() - kSearch; x <= cell.right() + kSearch; ++x) {
                    const bool inUpper = upper.at(x, y), inLower = lower.at(x, y);
                    if (!inUpper && !inLower)
                        continue;
                    const Mask &other = inUpper ? lower : upper;
                    if (other.near(QPoint(x, y), gap) && near++ == 0)
                        firstNear = QPoint(x, y);
                    // The rest of the chart: its lines and other cells.
                    bool lines = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            lines |= all.at(x + dx, y + dy) && !upper.at(x + dx, y + dy) && !lower.at(x + dx, y + dy);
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
    const QColor highlight = testPalette().color(QPalette::Highlight);
    for (const char *name : {"consonants", "vowels", "diacritics", "suprasegmentals"}) {
        const Chart chart(QString::fromLatin1(name));
        for (int i = 0; i < int(chart.description().cells.size()); ++i) {
            const Piece piece = cellPiece(chart, i);
            const auto select = [i](ChartModel &m) { m.cell(i).colourState = SymbolLabel::Colours::Selected; };
            for (int factor : kFactors) {
                SCOPED_TRACE(std::string(name) + " " + piece.what + " " + piece.text.toStdString() + " at "
                             + std::to_string(96 * factor) + " dpi");
                const Drawn d = drawPiece(chart, piece, factor, select);
                Pixels box;
                const QRect area = d.rect.adjusted(-kSearch, -kSearch, kSearch, kSearch) & d.with.rect();
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        if (d.with.pixelColor(x, y) == highlight)
                            box << QPoint(x, y);
                ASSERT_FALSE(box.isEmpty());
                const QRect highlighted = bounds(box);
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
