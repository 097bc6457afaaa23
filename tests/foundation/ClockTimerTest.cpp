// The frame's timers on the program's one clock: single shot and repeating,
// restarted by start(), silenced by stop(), and running during a Pause.
#include "foundation/ClockTimer.h"
#include "foundation/ManualClock.h"
#include "foundation/Pause.h"

#include <QVector>
#include <gtest/gtest.h>

namespace {

// Members are built in declaration order, so the ScopedClock has put the ManualClock in place
// before the timer is made, and on destruction the timer goes first.
struct TimerOnClock {
    TimerOnClock()
    {
        // Each timeout records the clock's time, so a test checks when the timer fired and not
        // just how often.
        QObject::connect(&timer, &ClockTimer::timeout, [this] { ticks << clock.nowMs(); });
    }
    ManualClock clock;
    ScopedClock useClock{&clock};
    ClockTimer timer;
    QVector<qint64> ticks;
};

} // namespace

TEST(ClockTimer, SingleShotFiresOnceAtItsInterval)
{
    TimerOnClock t;
    t.timer.setSingleShot(true);
    t.timer.start(5000);
    t.clock.advance(4999);
    EXPECT_TRUE(t.ticks.isEmpty());
    // The clock moves from 4999 to 14999, but a single-shot timer fires once, at 5000.
    t.clock.advance(10000);
    EXPECT_EQ(t.ticks, QVector<qint64>{5000});
    EXPECT_FALSE(t.timer.isActive());
}

TEST(ClockTimer, StartingAgainRestartsTheCountAndStopSilencesIt)
{
    TimerOnClock t;
    t.timer.setSingleShot(true);
    t.timer.start(2000);
    t.clock.advance(1500);
    // Restarted at 1500, the timer is due at 3500: 1999 more ms is one short, and the next ms
    // fires it.
    t.timer.start(2000); // as a correct answer restarts the test cycle
    t.clock.advance(1999);
    EXPECT_TRUE(t.ticks.isEmpty());
    t.clock.advance(1);
    EXPECT_EQ(t.ticks, QVector<qint64>{3500});
    t.timer.start(100);
    t.timer.stop();
    t.clock.advance(1000);
    EXPECT_EQ(t.ticks.size(), 1);
}

TEST(ClockTimer, RepeatingTimerKeepsItsPeriodAndAnIntervalChangeTakesEffect)
{
    TimerOnClock t;
    t.timer.start(5000);
    t.clock.advance(10000);
    EXPECT_EQ(t.ticks, (QVector<qint64>{5000, 10000}));
    // Restarted at 10000 with a 2000 period, the timer fires at 12000 and 14000.
    t.timer.start(2000);
    t.clock.advance(4000);
    EXPECT_EQ(t.ticks, (QVector<qint64>{5000, 10000, 12000, 14000}));
    EXPECT_TRUE(t.timer.isActive());
}

TEST(ClockTimer, FiresWhileAPauseWaits)
{
    TimerOnClock t;
    t.timer.setSingleShot(true);
    t.timer.start(300);
    pause(1);
    EXPECT_EQ(t.ticks, QVector<qint64>{300});
    EXPECT_EQ(t.clock.nowMs(), 1000);
}
