#pragma once
// A time base that only moves when told to. Calls fall due inside Advance, in
// time order, with the clock standing at each call's own time while it runs.
// A wait (Pause) on it lets events run and then moves the clock on by the
// whole wait at once.
#include "foundation/Clock.h"
#include <QObject>
#include <QPointer>
#include <vector>

class ManualClock : public Clock {
public:
    qint64 nowMs() const override { return m_now; }
    void callAt(qint64 atMs, QObject *context, std::function<void()> fn) override;
    void runEvents(qint64 maxMs) override;

    // Moves the clock forward by ms (0 runs what is already due).
    void advance(qint64 ms);
    // Moves the clock to atMs when that is later than now.
    void advanceTo(qint64 atMs);
    int pendingCalls() const { return int(m_pending.size()); }

    // The user acting during the next wait (runs once).
    std::function<void()> onWait;

private:
    struct Pending {
        qint64 at;
        quint64 seq;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    qint64 m_now = 0;
    quint64 m_seq = 0;
    std::vector<Pending> m_pending;
};

// Installs a clock for the lifetime of a scope (a test) and puts the previous
// one back afterwards.
class ScopedClock {
public:
    explicit ScopedClock(Clock *clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;

private:
    Clock *m_previous;
};
