/*
 * Implements the clock on a monotonic timer started at construction and on Qt single-shot timers,
 * and serves theClock, which returns the clock given to setClock or else a built-in SteadyClock.
 */
#include "foundation/SteadyClock.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>

SteadyClock::SteadyClock() { m_timer.start(); }

qint64 SteadyClock::nowMs() const { return m_timer.elapsed(); }

void SteadyClock::callAt(qint64 atMs, QObject *context, std::function<void()> fn)
{
    const qint64 delay = std::max<qint64>(0, atMs - nowMs());
    QTimer::singleShot(std::chrono::milliseconds(delay), Qt::PreciseTimer, context, std::move(fn));
}

void SteadyClock::runEvents(qint64 maxMs)
{
    // A local loop that wakes when the time is up: responsive without spinning.
    QEventLoop loop;
    QTimer::singleShot(std::max<qint64>(maxMs, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {
Clock *g_clock = nullptr;
} // namespace

Clock &theClock()
{
    static SteadyClock real;
    return g_clock ? *g_clock : real;
}

// The clock is not owned; nullptr brings back the real one.
void setClock(Clock *clock) { g_clock = clock; }
