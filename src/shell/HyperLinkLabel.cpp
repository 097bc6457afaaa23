#include "shell/HyperLinkLabel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

HyperLinkLabel::HyperLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Reachable with Tab, taken with Enter or Space, like a button.
    setFocusPolicy(Qt::StrongFocus);
    restyle();
}

void HyperLinkLabel::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (isEnabled() && !e->isAutoRepeat())
            emit clicked();
        e->accept();
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
        emit arrowPressed(1);
        e->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        emit arrowPressed(-1);
        e->accept();
        return;
    default:
        QLabel::keyPressEvent(e);
    }
}

void HyperLinkLabel::focusInEvent(QFocusEvent *e)
{
    restyle();
    QLabel::focusInEvent(e);
}

void HyperLinkLabel::focusOutEvent(QFocusEvent *e)
{
    restyle();
    QLabel::focusOutEvent(e);
}

void HyperLinkLabel::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    // The keyboard's place: a dotted frame round the link.
    QPainter p(this);
    QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
    p.setPen(pen);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void HyperLinkLabel::enterEvent(QEnterEvent *e)
{
    m_hot = isEnabled();
    restyle();
    QLabel::enterEvent(e);
}

void HyperLinkLabel::leaveEvent(QEvent *e)
{
    m_hot = false;
    restyle();
    QLabel::leaveEvent(e);
}

void HyperLinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

void HyperLinkLabel::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            m_hot = false;
        restyle();
    }
    QLabel::changeEvent(e);
}

void HyperLinkLabel::restyle()
{
    const bool underline = m_hot || (hasFocus() && isEnabled());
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
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
