/*
 * Builds one QToolButton per symbol and lays the buttons out in a grid of equal cells.
 * heightForWidth and placeButtons use the same per-row formula, so the height the layout grants
 * fits the rows the buttons are placed in. Button i stands for symbol i of m_symbols, which
 * button() relies on.
 */
#include "listening/ui/IpaPalette.h"

#include "listening/TranscriptionSymbols.h"

#include <QFontMetrics>
#include <QToolButton>

namespace {
const int kGap = 2; // pixels between buttons
const QChar kDottedCircle(0x25CC);
} // namespace

IpaPalette::IpaPalette(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("IpaPalette"));
}

void IpaPalette::setSymbols(const QStringList &symbols)
{
    // The old buttons are deleted, not reused, so pointers from button() taken before this call no
    // longer hold.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_symbols = symbols;
    for (const QString &s : symbols) {
        auto *b = new QToolButton(this);
        b->setText(TranscriptionSymbols::isCombining(s) ? kDottedCircle + s : s);
        b->setFont(m_font);
        // The transcription box keeps the focus and its cursor.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        // The first code point in at least four uppercase hex digits, e.g. 0x259 gives "U+0259".
        b->setToolTip(QStringLiteral("U+%1").arg(s.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper());
        connect(b, &QToolButton::clicked, this, [this, s] { emit symbolChosen(s); });
        b->show();
        m_buttons << b;
    }
    placeButtons();
    // Makes the layout ask heightForWidth again for the new count.
    updateGeometry();
}

void IpaPalette::setSymbolFont(const QFont &font)
{
    m_font = font;
    for (QToolButton *b : m_buttons)
        b->setFont(font);
    placeButtons();
    updateGeometry();
}

QToolButton *IpaPalette::button(const QString &symbol) const
{
    const qsizetype i = m_symbols.indexOf(symbol);
    return i < 0 ? nullptr : m_buttons[i];
}

QSize IpaPalette::buttonSize() const
{
    // One size for all: the widest symbol decides, so the rows line up.
    const QFontMetrics fm(m_font);
    int w = fm.height();
    for (QToolButton *b : m_buttons)
        w = std::max(w, fm.horizontalAdvance(b->text()) + 8);
    // Width is at least the font height, so narrow symbols still get a square-ish cell.
    return QSize(w, fm.height() + 6);
}

int IpaPalette::neededHeight(int width) const
{
    if (m_buttons.isEmpty())
        return 0;
    const QSize b = buttonSize();
    // Example: width 100, cells 22 wide, gap 2 gives (100+2)/(22+2) = 4 per row; ten buttons then
    // take 3 rows, 3*h + 2*2 high. There is at least one per row, even when the width is narrower
    // than a cell.
    const int perRow = std::max(1, (width + kGap) / (b.width() + kGap));
    const int rows = int((m_buttons.size() + perRow - 1) / perRow);
    return rows * b.height() + (rows - 1) * kGap;
}

void IpaPalette::placeButtons()
{
    const QSize b = buttonSize();
    const int perRow = std::max(1, (width() + kGap) / (b.width() + kGap));
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry((i % perRow) * (b.width() + kGap), (i / perRow) * (b.height() + kGap), b.width(),
                                  b.height());
}

void IpaPalette::resizeEvent(QResizeEvent *)
{
    // Re-places the buttons at the new width with the same formula as neededHeight.
    placeButtons();
}
