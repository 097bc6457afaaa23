/*
 * Arms calls on theClock() tagged with the current generation, so any start or stop silences calls
 * armed earlier.
 */
#include "foundation/ClockTimer.h"

#include "foundation/Clock.h"

#include <algorithm>

void ClockTimer::start()
{
    stop();
    m_active = true;
    schedule();
}

void ClockTimer::stop()
{
    m_active = false;
    ++m_generation;
}

void ClockTimer::schedule()
{
    const quint64 gen = m_generation;
    Clock &clock = theClock();
    clock.callAt(clock.nowMs() + std::max(0, m_interval), this, [this, gen] {
        if (gen != m_generation || !m_active)
            return;
        // Rearming before the emit lets a timeout handler's stop or start override it.
        if (m_single)
            stop();
        else
            schedule();
        emit timeout();
    });
}
