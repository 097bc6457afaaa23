#include "audio/SteadyWaveClock.h"

#include <QTimer>
#include <algorithm>

SteadyWaveClock::SteadyWaveClock() { m_timer.start(); }

qint64 SteadyWaveClock::NowMs() const { return m_timer.elapsed(); }

void SteadyWaveClock::CallAt(qint64 atMs, QObject *context, std::function<void()> fn)
{
    const qint64 delay = std::max<qint64>(0, atMs - NowMs());
    QTimer::singleShot(std::chrono::milliseconds(delay), Qt::PreciseTimer, context, std::move(fn));
}
