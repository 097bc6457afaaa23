/*
 * Draws a TranscriptionAlignment as pairs of rows of coloured boxes, each correct symbol above the
 * typed one, with row labels on the left and a line of counted chips below. computeLayout() places
 * the boxes for a given width. Both neededHeight(), which Qt reaches through heightForWidth, and
 * paintEvent() use it, so the reported height and the drawn wrapping agree. parts() counts the
 * symbols by kind and feeds both summary() and the painted chips. setAlignment() and
 * setSymbolFont() call updateGeometry() because both change the needed height.
 */
#include "listening/ui/TranscriptionComparisonView.h"

#include "listening/TranscriptionSymbols.h"

#include <QPainter>

namespace {
const int kPad = 4;       // pixels around a symbol in its box
const int kBandGap = 6;   // between pairs of rows
const QChar kDottedCircle(0x25CC);

// A combining symbol is drawn on a dotted circle, so a mark with no base letter still shows in its
// box.
QString shown(const QString &symbol)
{
    return TranscriptionSymbols::isCombining(symbol) ? kDottedCircle + symbol : symbol;
}

QString labelCorrect() { return QStringLiteral("Correct"); }
QString labelTyped() { return QStringLiteral("Yours"); }
} // namespace

TranscriptionComparisonView::TranscriptionComparisonView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TranscriptionComparison"));
    m_symbolFont = font();
}

// The return after the switch covers a value outside the four listed kinds.
QColor TranscriptionComparisonView::colour(AlignedSymbol::Kind kind)
{
    switch (kind) {
    case AlignedSymbol::Kind::Match:
        return QColor(0xCC, 0xEE, 0xCC); // green
    case AlignedSymbol::Kind::Substitution:
        return QColor(0xFF, 0xD8, 0x8C); // amber
    case AlignedSymbol::Kind::Missing:
        return QColor(0xF6, 0xB4, 0xB4); // red
    case AlignedSymbol::Kind::Extra:
        return QColor(0xB8, 0xCC, 0xF4); // blue
    }
    return Qt::white;
}

void TranscriptionComparisonView::setAlignment(const TranscriptionAlignment &alignment)
{
    m_alignment = alignment;
    updateGeometry();
    update();
}

void TranscriptionComparisonView::clear()
{
    m_alignment.reset();
    update();
}

void TranscriptionComparisonView::setSymbolFont(const QFont &f)
{
    m_symbolFont = f;
    updateGeometry();
    update();
}

// The left margin fits the wider row label plus padding on both sides, measured in the widget
// font, not the symbol font.
int TranscriptionComparisonView::labelWidth() const
{
    const QFontMetrics fm(font());
    return std::max(fm.horizontalAdvance(labelCorrect()), fm.horizontalAdvance(labelTyped())) + 2 * kPad;
}

int TranscriptionComparisonView::rowHeight() const
{
    return QFontMetrics(m_symbolFont).height() + 2 * kPad;
}

QVector<TranscriptionComparisonView::Cell> TranscriptionComparisonView::computeLayout(int width, int *piBands) const
{
    QVector<Cell> cells;
    const QFontMetrics fm(m_symbolFont);
    const int rowH = rowHeight();
    const int left = labelWidth();
    int x = left, band = 0;
    if (m_alignment) {
        for (const AlignedSymbol &s : m_alignment->symbols()) {
            // A box is as wide as the wider of its two symbols, at least one average character,
            // plus padding, so a side with no symbol still gets a box.
            const int w = std::max({fm.horizontalAdvance(shown(s.correct)), fm.horizontalAdvance(shown(s.typed)),
                                    fm.averageCharWidth()}) +
                          2 * kPad;
            // A box wraps only when it would overflow and is not first in its band, so a box wider
            // than the widget takes a band alone.
            if (x > left && x + w > width) {
                x = left;
                ++band;
            }
            // Each band is two rows plus the gap; e.g. rowH 24 and band 2 give top 2*(48+6) = 108.
            const int top = band * (2 * rowH + kBandGap);
            cells.append({QRect(x, top, w, rowH), QRect(x, top + rowH, w, rowH), s});
            x += w + 1;
        }
    }
    *piBands = band + 1;
    return cells;
}

// Adds one line of widget-font text for the chips. With no alignment there is still one band; e.g.
// rowH 24 and text height 16 give 54 + 16 = 70.
int TranscriptionComparisonView::neededHeight(int width) const
{
    int bands = 1;
    computeLayout(width, &bands);
    return bands * (2 * rowHeight() + kBandGap) + QFontMetrics(font()).height();
}

TranscriptionComparisonView::SummaryParts TranscriptionComparisonView::parts() const
{
    SummaryParts parts;
    if (!m_alignment)
        return parts;
    // One slot per kind, indexed by the kind's integer value.
    int counts[4] = {};
    for (const AlignedSymbol &s : m_alignment->symbols())
        ++counts[int(s.kind)];
    // An exact alignment yields a single Match chip and no lead.
    if (m_alignment->exact()) {
        parts.chips.append({AlignedSymbol::Kind::Match,
                            QStringLiteral("All %1 symbols right").arg(counts[int(AlignedSymbol::Kind::Match)])});
        return parts;
    }
    // The lead's number comes from differences(), not from the counts.
    const int n = m_alignment->differences();
    parts.lead = QStringLiteral("%1 %2:").arg(n).arg(n == 1 ? QStringLiteral("difference") : QStringLiteral("differences"));
    const std::pair<AlignedSymbol::Kind, const char *> words[] = {{AlignedSymbol::Kind::Substitution, "different"},
                                                                  {AlignedSymbol::Kind::Missing, "missing"},
                                                                  {AlignedSymbol::Kind::Extra, "extra"}};
    // Kinds with a zero count get no chip; e.g. one substitution and two missing give the chips "1
    // different" and "2 missing".
    for (const auto &[kind, word] : words)
        if (const int k = counts[int(kind)])
            parts.chips.append({kind, QStringLiteral("%1 %2").arg(k).arg(QString::fromLatin1(word))});
    return parts;
}

QString TranscriptionComparisonView::summary() const
{
    const SummaryParts partsItem = parts();
    QStringList chips;
    for (const auto &[kind, text] : partsItem.chips)
        chips << text;
    // Empty with no alignment; otherwise e.g. "2 differences: 1 different, 1 extra."
    if (chips.isEmpty())
        return QString();
    return (partsItem.lead.isEmpty() ? QString() : partsItem.lead + QLatin1Char(' ')) + chips.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

void TranscriptionComparisonView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_alignment) {
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        // The hint starts past the label column, where the boxes would begin.
        p.drawText(rect().adjusted(labelWidth(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QStringLiteral("Verify sets your transcription against the correct one, symbol by symbol."));
        return;
    }
    int bands = 1;
    const QVector<Cell> cells = computeLayout(width(), &bands);
    const int rowH = rowHeight();
    p.setPen(palette().color(QPalette::WindowText));
    // Every band repeats both row labels, right-aligned against the boxes.
    for (int b = 0; b < bands; ++b) {
        const int top = b * (2 * rowH + kBandGap);
        p.drawText(QRect(0, top, labelWidth() - kPad, rowH), Qt::AlignRight | Qt::AlignVCenter, labelCorrect());
        p.drawText(QRect(0, top + rowH, labelWidth() - kPad, rowH), Qt::AlignRight | Qt::AlignVCenter, labelTyped());
    }
    p.setFont(m_symbolFont);
    for (const Cell &c : cells) {
        const QColor fill = colour(c.symbol.kind);
        // A symbol missing or in excess leaves its other box empty, outlined
        // in the same colour.
        for (const auto &[rect, text] : {std::pair{c.correct, c.symbol.correct}, std::pair{c.typed, c.symbol.typed}}) {
            if (text.isEmpty()) {
                p.setPen(QPen(fill.darker(140), 1, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect.adjusted(0, 0, -1, -1));
                continue;
            }
            p.fillRect(rect, fill);
            p.setPen(Qt::black);
            p.drawText(rect, Qt::AlignCenter, shown(text));
        }
    }
    // The count of each kind on its own colour: the key to the boxes above.
    p.setFont(font());
    const QFontMetrics fm(font());
    // The chips start below the last band, in the text line that neededHeight() reserves.
    const int textTop = bands * (2 * rowH + kBandGap);
    const SummaryParts partsItem = parts();
    int x = labelWidth();
    if (!partsItem.lead.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(x, textTop, fm.horizontalAdvance(partsItem.lead), fm.height()), Qt::AlignLeft, partsItem.lead);
        x += fm.horizontalAdvance(partsItem.lead) + kPad;
    }
    for (const auto &[kind, text] : partsItem.chips) {
        const QRect chip(x, textTop, fm.horizontalAdvance(text) + 2 * kPad, fm.height());
        p.fillRect(chip, colour(kind));
        p.setPen(Qt::black);
        p.drawText(chip, Qt::AlignCenter, text);
        // Each chip starts one pixel plus the padding after the previous one's right edge.
        x = chip.right() + 1 + kPad;
    }
}
