#pragma once
// The real time base: a monotonic clock and single-shot Qt timers.
#include "foundation/Clock.h"
#include <QElapsedTimer>

class SteadyClock : public Clock {
public:
    SteadyClock();
    qint64 nowMs() const override;
    void callAt(qint64 atMs, QObject *context, std::function<void()> fn) override;
    void runEvents(qint64 maxMs) override;

private:
    QElapsedTimer m_timer; // monotonic where the system has such a clock
};
