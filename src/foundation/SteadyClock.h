#pragma once
// The real time base: a monotonic clock and single-shot Qt timers.
#include "foundation/Clock.h"
#include <QElapsedTimer>

class SteadyClock : public Clock {
public:
    SteadyClock();
    qint64 NowMs() const override;
    void CallAt(qint64 atMs, QObject *context, std::function<void()> fn) override;
    void RunEvents(qint64 iMaxMs) override;

private:
    QElapsedTimer m_timer; // monotonic where the system has such a clock
};
