/*
 * Holds a whole number from min to max, starting at min, beside two stacked arrow buttons that
 * move it by step. Each click goes through stepUp or stepDown to setValue, which clamps the value
 * and raises valueChanged; callers that set the value directly raise it only when they pass
 * notify.
 */
#include "prefs/ui/UpDownButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDownButtons::UpDownButtons(int min, int max, int step, QWidget *parent)
    : QWidget(parent), m_min(min), m_max(max), m_step(step), m_value(min)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {up, down}) {
        // Holding a button down repeats its clicks, so the value keeps stepping.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, &UpDownButtons::stepUp);
    connect(down, &QToolButton::clicked, this, &UpDownButtons::stepDown);
}

void UpDownButtons::setValue(int value, bool notify)
{
    const int v = std::clamp(value, m_min, m_max);
    // A value that clamps back to the current one, such as a step past the top, changes nothing
    // and emits nothing.
    if (v == m_value)
        return;
    m_value = v;
    if (notify)
        emit valueChanged(v);
}
