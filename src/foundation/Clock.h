#pragma once
// The program's one time base. Every timed behaviour runs on it: Pause, the
// wave device's status tick and end of play, the frame's playTimer and testTimer.
// The program uses SteadyClock; tests install a ManualClock and move it on
// themselves, so nothing waits on real seconds.
#include <QtGlobal>
#include <functional>

class QObject;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some fixed start; never goes backwards.
    virtual qint64 nowMs() const = 0;
    // Runs fn from the event loop once the clock has reached atMs. Nothing
    // runs when context has been destroyed meanwhile.
    virtual void callAt(qint64 atMs, QObject *context, std::function<void()> fn) = 0;
    // A wait's turn: lets pending events run, returning at the latest after maxMs.
    virtual void runEvents(qint64 maxMs) = 0;
};

// The clock in use; setClock(nullptr) puts the real one back. Not owned.
Clock &theClock();
void setClock(Clock *clock);
