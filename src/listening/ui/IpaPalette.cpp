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

void IpaPalette::SetSymbols(const QStringList &symbols)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_symbols = symbols;
    for (const QString &s : symbols) {
        auto *b = new QToolButton(this);
        b->setText(TranscriptionSymbols::IsCombining(s) ? kDottedCircle + s : s);
        b->setFont(m_font);
        // The transcription box keeps the focus and its cursor.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->setToolTip(QStringLiteral("U+%1").arg(s.toUcs4().value(0), 4, 16, QLatin1Char('0')).toUpper());
        connect(b, &QToolButton::clicked, this, [this, s] { emit SymbolChosen(s); });
        b->show();
        m_buttons << b;
    }
    PlaceButtons();
    updateGeometry();
}

void IpaPalette::SetSymbolFont(const QFont &font)
{
    m_font = font;
    for (QToolButton *b : m_buttons)
        b->setFont(font);
    PlaceButtons();
    updateGeometry();
}

QToolButton *IpaPalette::Button(const QString &sSymbol) const
{
    const qsizetype i = m_symbols.indexOf(sSymbol);
    return i < 0 ? nullptr : m_buttons[i];
}

QSize IpaPalette::ButtonSize() const
{
    // One size for all: the widest symbol decides, so the rows line up.
    const QFontMetrics fm(m_font);
    int w = fm.height();
    for (QToolButton *b : m_buttons)
        w = std::max(w, fm.horizontalAdvance(b->text()) + 8);
    return QSize(w, fm.height() + 6);
}

int IpaPalette::HeightForWidth(int iWidth) const
{
    if (m_buttons.isEmpty())
        return 0;
    const QSize b = ButtonSize();
    const int perRow = std::max(1, (iWidth + kGap) / (b.width() + kGap));
    const int rows = int((m_buttons.size() + perRow - 1) / perRow);
    return rows * b.height() + (rows - 1) * kGap;
}

void IpaPalette::PlaceButtons()
{
    const QSize b = ButtonSize();
    const int perRow = std::max(1, (width() + kGap) / (b.width() + kGap));
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry((i % perRow) * (b.width() + kGap), (i / perRow) * (b.height() + kGap), b.width(),
                                  b.height());
}

void IpaPalette::resizeEvent(QResizeEvent *)
{
    PlaceButtons();
}
