/*
 * Makes a label behave as a link. Entering and leaving set a hover flag, disabling clears it, and
 * each change calls Restyle, which underlines the text, colours it blue while hovered and switches
 * the cursor.
 */
#include "app/HyperLinkLabel.h"

#include <QMouseEvent>

HyperLinkLabel::HyperLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    Restyle();
}

void HyperLinkLabel::enterEvent(QEnterEvent *e)
{
    // A disabled label never becomes hot, so hovering it shows no underline or blue.
    m_hot = isEnabled();
    Restyle();
    QLabel::enterEvent(e);
}

void HyperLinkLabel::leaveEvent(QEvent *e)
{
    m_hot = false;
    Restyle();
    QLabel::leaveEvent(e);
}

void HyperLinkLabel::mouseReleaseEvent(QMouseEvent *e)
{
    // The release must land inside the label, so pressing and then dragging off cancels the click.
    if (isEnabled() && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

void HyperLinkLabel::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        if (!isEnabled())
            m_hot = false;
        Restyle();
    }
    QLabel::changeEvent(e);
}

void HyperLinkLabel::Restyle()
{
    QFont f = font();
    f.setUnderline(m_hot);
    setFont(f);
    QPalette p = palette();
    const QColor normal = palette().color(QPalette::Active, QPalette::WindowText);
    p.setColor(QPalette::WindowText, m_hot ? QColor(0, 0, 255) : (isEnabled() ? normal : p.color(QPalette::Disabled, QPalette::WindowText)));
    setPalette(p);
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Resized because the underline and font change can alter the text's size.
    adjustSize();
}
