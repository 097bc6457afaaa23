#include "foundation/ClockTimer.h"

#include "foundation/Clock.h"

#include <algorithm>

void ClockTimer::start()
{
    stop();
    m_active = true;
    Schedule();
}

void ClockTimer::stop()
{
    m_active = false;
    ++m_generation;
}

void ClockTimer::Schedule()
{
    const quint64 gen = m_generation;
    Clock &clock = TheClock();
    clock.CallAt(clock.NowMs() + std::max(0, m_interval), this, [this, gen] {
        if (gen != m_generation || !m_active)
            return;
        if (m_single)
            stop();
        else
            Schedule();
        emit timeout();
    });
}
