#include "foundation/Pause.h"

#include "foundation/Clock.h"

#include <algorithm>
#include <cmath>

void Pause(double dSeconds)
{
    if (!(dSeconds > 0) || !std::isfinite(dSeconds))
        return;
    Clock &clock = TheClock();
    const qint64 end = clock.NowMs() + static_cast<qint64>(std::llround(std::min(dSeconds, 1e12) * 1000.0));
    for (qint64 now = clock.NowMs(); now < end; now = clock.NowMs())
        clock.RunEvents(end - now);
}
