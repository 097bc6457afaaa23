#include "foundation/SteadyClock.h"

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>

SteadyClock::SteadyClock() { m_timer.start(); }

qint64 SteadyClock::NowMs() const { return m_timer.elapsed(); }

void SteadyClock::CallAt(qint64 atMs, QObject *context, std::function<void()> fn)
{
    const qint64 delay = std::max<qint64>(0, atMs - NowMs());
    QTimer::singleShot(std::chrono::milliseconds(delay), Qt::PreciseTimer, context, std::move(fn));
}

void SteadyClock::RunEvents(qint64 iMaxMs)
{
    // A local loop that wakes when the time is up: responsive without spinning.
    QEventLoop loop;
    QTimer::singleShot(std::max<qint64>(iMaxMs, 0), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace {
Clock *g_clock = nullptr;
} // namespace

Clock &TheClock()
{
    static SteadyClock real;
    return g_clock ? *g_clock : real;
}

void SetClock(Clock *clock) { g_clock = clock; }
