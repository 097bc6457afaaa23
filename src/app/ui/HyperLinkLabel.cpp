#include "app/ui/HyperLinkLabel.h"

#include <QApplication>
#include <QMouseEvent>

HyperLinkLabel::HyperLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    Restyle();
}

void HyperLinkLabel::enterEvent(QEnterEvent *e)
{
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
    if (font().underline() != m_hot) {
        QFont f = font();
        f.setUnderline(m_hot);
        setFont(f);
    }
    // Colours come from the application palette, not from our own earlier changes.
    const QPalette app = QApplication::palette(this);
    QPalette p = palette();
    const QColor colour = m_hot ? QColor(0, 0, 255)
                                : app.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
