#include "prefs/ui/UpDownButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDownButtons::UpDownButtons(int iMin, int iMax, int iStep, QWidget *parent)
    : QWidget(parent), m_min(iMin), m_max(iMax), m_step(iStep), m_value(iMin)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Up = new QToolButton(this);
    Up->setArrowType(Qt::UpArrow);
    Down = new QToolButton(this);
    Down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {Up, Down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    connect(Up, &QToolButton::clicked, this, &UpDownButtons::StepUp);
    connect(Down, &QToolButton::clicked, this, &UpDownButtons::StepDown);
}

void UpDownButtons::SetValue(int iValue, bool bNotify)
{
    const int v = std::clamp(iValue, m_min, m_max);
    if (v == m_value)
        return;
    m_value = v;
    if (bNotify)
        emit ValueChanged(v);
}
