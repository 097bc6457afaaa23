/*
 * Waits by running the clock's events until its time reaches the end.
 */
#include "foundation/Pause.h"

#include "foundation/Clock.h"

#include <algorithm>
#include <cmath>

void pause(double seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds))
        return;
    Clock &clock = theClock();
    // The 1e12 cap keeps the milliseconds within qint64.
    const qint64 end = clock.nowMs() + static_cast<qint64>(std::llround(std::min(seconds, 1e12) * 1000.0));
    for (qint64 now = clock.nowMs(); now < end; now = clock.nowMs())
        clock.runEvents(end - now);
}
