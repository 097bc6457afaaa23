#pragma once
// The real time base: a monotonic clock and single-shot Qt timers.
#include "audio/WaveClock.h"
#include <QElapsedTimer>

class SteadyWaveClock : public WaveClock {
public:
    SteadyWaveClock();
    qint64 NowMs() const override;
    void CallAt(qint64 atMs, QObject *context, std::function<void()> fn) override;

private:
    QElapsedTimer m_timer;
};
