#pragma once
// The time base of the wave device: the status tick, the end of a play and
// the position are measured on it. The program uses SteadyWaveClock; tests
// and benchmarks drive a ManualWaveClock so nothing waits on real seconds.
#include <QtGlobal>
#include <functional>

class QObject;

class WaveClock {
public:
    virtual ~WaveClock() = default;
    // Milliseconds since some fixed start; never goes backwards.
    virtual qint64 NowMs() const = 0;
    // Runs fn from the event loop once the clock has reached atMs. Nothing
    // runs when context has been destroyed meanwhile.
    virtual void CallAt(qint64 atMs, QObject *context, std::function<void()> fn) = 0;
};
