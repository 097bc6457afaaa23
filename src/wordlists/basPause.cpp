/*
 * Waits by running the event loop in slices until a millisecond clock reaches a deadline. The
 * clock is a process-wide SteadyClock built on QElapsedTimer, unless SetPauseClock installed
 * another one, which lets tests drive time.
 */
#include "wordlists/basPause.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

class SteadyClock : public PauseClock {
public:
    SteadyClock() { m_timer.start(); }
    qint64 NowMs() override { return m_timer.elapsed(); }
    void RunEvents(qint64 iMaxMs) override
    {
        // A local loop that wakes when the time is up: responsive without spinning.
        QEventLoop loop;
        // The timer quits the local loop after at most iMaxMs; a negative value is raised to zero.
        QTimer::singleShot(std::max<qint64>(iMaxMs, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QElapsedTimer m_timer; // monotonic where the system has such a clock
};

SteadyClock &RealClock()
{
    // Created on first use and shared by every Pause.
    static SteadyClock clock;
    return clock;
}

PauseClock *g_clock = nullptr;

} // namespace

void SetPauseClock(PauseClock *clock) { g_clock = clock; }

PauseClock *CurrentPauseClock() { return g_clock ? g_clock : &RealClock(); }

void Pause(double dSeconds)
{
    // Zero, negative and NaN durations all fail "> 0", and infinity fails isfinite, so all of them
    // return at once.
    if (!(dSeconds > 0) || !std::isfinite(dSeconds))
        return;
    PauseClock *clock = CurrentPauseClock();
    // The cap of 1e12 seconds keeps the millisecond count inside qint64. 1.5 s gives an end 1500
    // ms after now.
    const qint64 end = clock->NowMs() + static_cast<qint64>(std::llround(std::min(dSeconds, 1e12) * 1000.0));
    // RunEvents may return before its time is up, so the clock is read again and the loop
    // continues until the end is reached.
    for (qint64 now = clock->NowMs(); now < end; now = clock->NowMs())
        clock->RunEvents(end - now);
}
