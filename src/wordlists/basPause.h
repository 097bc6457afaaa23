#pragma once
// Pause: wait a number of seconds while window events keep running. It
// measures on a monotonic clock, so a wait across midnight (or a change of
// the system time) still lasts as long as asked.
#include <QtGlobal>

class PauseClock {
public:
    virtual ~PauseClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual qint64 NowMs() = 0;
    // Let pending events run, returning at the latest after iMaxMs.
    virtual void RunEvents(qint64 iMaxMs) = 0;
};

// The clock Pause uses; nullptr puts the real one back. Tests install their
// own to control time. The caller keeps ownership.
void SetPauseClock(PauseClock *clock);
PauseClock *CurrentPauseClock();

void Pause(double dSeconds);
