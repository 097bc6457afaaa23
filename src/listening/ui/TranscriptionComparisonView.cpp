#include "listening/ui/TranscriptionComparisonView.h"

#include "listening/TranscriptionSymbols.h"

#include <QPainter>

namespace {
const int kPad = 4;       // pixels around a symbol in its box
const int kBandGap = 6;   // between pairs of rows
const QChar kDottedCircle(0x25CC);

QString Shown(const QString &sSymbol)
{
    return TranscriptionSymbols::IsCombining(sSymbol) ? kDottedCircle + sSymbol : sSymbol;
}

QString LabelCorrect() { return QStringLiteral("Correct"); }
QString LabelTyped() { return QStringLiteral("Yours"); }
} // namespace

TranscriptionComparisonView::TranscriptionComparisonView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TranscriptionComparison"));
    m_symbolFont = font();
}

QColor TranscriptionComparisonView::Colour(AlignedSymbol::Kind kind)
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

void TranscriptionComparisonView::SetAlignment(const TranscriptionAlignment &alignment)
{
    m_alignment = alignment;
    updateGeometry();
    update();
}

void TranscriptionComparisonView::Clear()
{
    m_alignment.reset();
    update();
}

void TranscriptionComparisonView::SetSymbolFont(const QFont &f)
{
    m_symbolFont = f;
    updateGeometry();
    update();
}

int TranscriptionComparisonView::LabelWidth() const
{
    const QFontMetrics fm(font());
    return std::max(fm.horizontalAdvance(LabelCorrect()), fm.horizontalAdvance(LabelTyped())) + 2 * kPad;
}

int TranscriptionComparisonView::RowHeight() const
{
    return QFontMetrics(m_symbolFont).height() + 2 * kPad;
}

QVector<TranscriptionComparisonView::Cell> TranscriptionComparisonView::Layout(int iWidth, int *piBands) const
{
    QVector<Cell> cells;
    const QFontMetrics fm(m_symbolFont);
    const int rowH = RowHeight();
    const int left = LabelWidth();
    int x = left, band = 0;
    if (m_alignment) {
        for (const AlignedSymbol &s : m_alignment->Symbols()) {
            const int w = std::max({fm.horizontalAdvance(Shown(s.correct)), fm.horizontalAdvance(Shown(s.typed)),
                                    fm.averageCharWidth()}) +
                          2 * kPad;
            if (x > left && x + w > iWidth) {
                x = left;
                ++band;
            }
            const int top = band * (2 * rowH + kBandGap);
            cells.append({QRect(x, top, w, rowH), QRect(x, top + rowH, w, rowH), s});
            x += w + 1;
        }
    }
    *piBands = band + 1;
    return cells;
}

int TranscriptionComparisonView::HeightForWidth(int iWidth) const
{
    int bands = 1;
    Layout(iWidth, &bands);
    return bands * (2 * RowHeight() + kBandGap) + QFontMetrics(font()).height();
}

TranscriptionComparisonView::SummaryParts TranscriptionComparisonView::Parts() const
{
    SummaryParts parts;
    if (!m_alignment)
        return parts;
    int counts[4] = {};
    for (const AlignedSymbol &s : m_alignment->Symbols())
        ++counts[int(s.kind)];
    if (m_alignment->Exact()) {
        parts.chips.append({AlignedSymbol::Kind::Match,
                            QStringLiteral("All %1 symbols right").arg(counts[int(AlignedSymbol::Kind::Match)])});
        return parts;
    }
    const int n = m_alignment->Differences();
    parts.lead = QStringLiteral("%1 %2:").arg(n).arg(n == 1 ? QStringLiteral("difference") : QStringLiteral("differences"));
    const std::pair<AlignedSymbol::Kind, const char *> words[] = {{AlignedSymbol::Kind::Substitution, "different"},
                                                                  {AlignedSymbol::Kind::Missing, "missing"},
                                                                  {AlignedSymbol::Kind::Extra, "extra"}};
    for (const auto &[kind, word] : words)
        if (const int k = counts[int(kind)])
            parts.chips.append({kind, QStringLiteral("%1 %2").arg(k).arg(QString::fromLatin1(word))});
    return parts;
}

QString TranscriptionComparisonView::Summary() const
{
    const SummaryParts parts = Parts();
    QStringList chips;
    for (const auto &[kind, text] : parts.chips)
        chips << text;
    if (chips.isEmpty())
        return QString();
    return (parts.lead.isEmpty() ? QString() : parts.lead + QLatin1Char(' ')) + chips.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

void TranscriptionComparisonView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_alignment) {
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(rect().adjusted(LabelWidth(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QStringLiteral("Verify sets your transcription against the correct one, symbol by symbol."));
        return;
    }
    int bands = 1;
    const QVector<Cell> cells = Layout(width(), &bands);
    const int rowH = RowHeight();
    p.setPen(palette().color(QPalette::WindowText));
    for (int b = 0; b < bands; ++b) {
        const int top = b * (2 * rowH + kBandGap);
        p.drawText(QRect(0, top, LabelWidth() - kPad, rowH), Qt::AlignRight | Qt::AlignVCenter, LabelCorrect());
        p.drawText(QRect(0, top + rowH, LabelWidth() - kPad, rowH), Qt::AlignRight | Qt::AlignVCenter, LabelTyped());
    }
    p.setFont(m_symbolFont);
    for (const Cell &c : cells) {
        const QColor fill = Colour(c.symbol.kind);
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
            p.drawText(rect, Qt::AlignCenter, Shown(text));
        }
    }
    // The count of each kind on its own colour: the key to the boxes above.
    p.setFont(font());
    const QFontMetrics fm(font());
    const int textTop = bands * (2 * rowH + kBandGap);
    const SummaryParts parts = Parts();
    int x = LabelWidth();
    if (!parts.lead.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(x, textTop, fm.horizontalAdvance(parts.lead), fm.height()), Qt::AlignLeft, parts.lead);
        x += fm.horizontalAdvance(parts.lead) + kPad;
    }
    for (const auto &[kind, text] : parts.chips) {
        const QRect chip(x, textTop, fm.horizontalAdvance(text) + 2 * kPad, fm.height());
        p.fillRect(chip, Colour(kind));
        p.setPen(Qt::black);
        p.drawText(chip, Qt::AlignCenter, text);
        x = chip.right() + 1 + kPad;
    }
}
