// Pause waits on the program's clock and keeps events running meanwhile.
#include "foundation/ManualClock.h"
#include "foundation/Pause.h"

#include <gtest/gtest.h>

TEST(Pause, WaitsOnTheMonotonicClockAndKeepsEventsRunning)
{
    ManualClock clock;
    ScopedClock useClock(&clock);
    struct Case {
        double seconds;
        qint64 waited;
    } cases[] = {{0, 0}, {-1, 0}, {0.5, 500}, {2.25, 2250}, {90000, 90000000}};
    for (const Case &c : cases) {
        const qint64 t0 = clock.nowMs();
        pause(c.seconds);
        EXPECT_EQ(clock.nowMs() - t0, c.waited) << c.seconds;
    }
    // Events run during the wait.
    bool ran = false;
    clock.onWait = [&] { ran = true; };
    pause(1);
    EXPECT_TRUE(ran);
}
