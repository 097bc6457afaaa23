/*
 * A one-line text link that paints itself and takes clicks from the mouse or the keyboard. Pointer
 * entry and exit, focus and enabled changes all go through restyle, which derives the underline,
 * colour and cursor from m_hot, the focus and the enabled state. clicked fires on a left release
 * inside the widget or on Enter or Space; the arrow keys only report a direction, for the owner to
 * move the focus.
 */
#include "shell/HyperLinkLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

HyperLinkLabel::HyperLinkLabel(const QString &text, QWidget *parent) : QWidget(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Reachable with Tab, taken with Enter or Space, like a button.
    setFocusPolicy(Qt::StrongFocus);
    restyle();
}

void HyperLinkLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout must be told it changed.
    updateGeometry();
    update();
}

QSize HyperLinkLabel::sizeHint() const
{
    // A large top-left box measures the text as laid out, so a text holding line breaks counts
    // every line.
    return fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, m_text).size();
}

void HyperLinkLabel::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // An auto-repeated key sends no further clicks, and the key is accepted even when disabled
        // so it does not fall through to the parent.
        if (isEnabled() && !e->isAutoRepeat())
            emit clicked();
        e->accept();
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        // Arrow steps are emitted even while disabled, so the owner can move the focus away.
        emit arrowPressed(1);
        e->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        emit arrowPressed(-1);
        e->accept();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void HyperLinkLabel::focusInEvent(QFocusEvent *e)
{
    restyle();
    QWidget::focusInEvent(e);
}

void HyperLinkLabel::focusOutEvent(QFocusEvent *e)
{
    restyle();
    QWidget::focusOutEvent(e);
}

void HyperLinkLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    if (!hasFocus())
        return;
    // The keyboard's place: a dotted frame round the link.
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    p.setPen(pen);
    // The frame is pulled in one pixel at the right and bottom so it lies inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void HyperLinkLabel::enterEvent(QEnterEvent *e)
{
    // A disabled link never becomes hot, so it stays grey and is not underlined under the pointer.
    m_hot = isEnabled();
    restyle();
    QWidget::enterEvent(e);
}

void HyperLinkLabel::leaveEvent(QEvent *e)
{
    m_hot = false;
    restyle();
    QWidget::leaveEvent(e);
}

void HyperLinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    // Only a release inside the widget counts, so pressing and then dragging off the link cancels
    // the click.
    if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(e);
}

void HyperLinkLabel::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        // Disabling the link while the pointer is over it clears the hot state, which a later
        // leave event would otherwise have cleared.
        if (!isEnabled())
            m_hot = false;
        restyle();
    }
    QWidget::changeEvent(e);
}

void HyperLinkLabel::restyle()
{
    const bool underline = m_hot || (hasFocus() && isEnabled());
    // The font is replaced only when the underline has to change.
    if (font().underline() != underline) {
        QFont f = font();
        f.setUnderline(underline);
        setFont(f);
    }
    // Colours come from the application palette, not from our own earlier changes.
    const QPalette app = QApplication::palette(this);
    QPalette p = palette();
    const QColor colour = m_hot || (hasFocus() && isEnabled()) ? QColor(0, 0, 255)
                                : app.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    // A disabled link shows the ordinary arrow cursor instead of the pointing hand.
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
