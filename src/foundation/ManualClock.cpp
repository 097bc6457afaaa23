#include "foundation/ManualClock.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

void ManualClock::callAt(qint64 atMs, QObject *context, std::function<void()> fn)
{
    m_pending.push_back({atMs, m_seq++, context, std::move(fn)});
}

void ManualClock::runEvents(qint64 maxMs)
{
    advance(maxMs);
    QCoreApplication::processEvents();
    if (auto f = std::exchange(onWait, {}))
        f();
}

void ManualClock::advance(qint64 ms) { advanceTo(m_now + std::max<qint64>(0, ms)); }

void ManualClock::advanceTo(qint64 atMs)
{
    const qint64 target = std::max(m_now, atMs);
    for (;;) {
        // Calls may schedule further calls, so look for the earliest each time.
        auto it = std::min_element(m_pending.begin(), m_pending.end(), [](const Pending &a, const Pending &b) {
            return a.at != b.at ? a.at < b.at : a.seq < b.seq;
        });
        if (it == m_pending.end() || it->at > target)
            break;
        Pending p = std::move(*it);
        m_pending.erase(it);
        m_now = std::max(m_now, p.at);
        if (p.context)
            p.fn();
    }
    // A call may itself have moved the clock further (a wait that lets the
    // test act): the clock never goes back.
    m_now = std::max(m_now, target);
}

ScopedClock::ScopedClock(Clock *clock) : m_previous(&theClock()) { setClock(clock); }

ScopedClock::~ScopedClock() { setClock(m_previous); }
