/*
 * Checks that the system clock never runs backwards, and that milliseconds and seconds are derived
 * from the nanosecond count, using a clock that the test sets by hand.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "support/ManualClock.h"

TEST (Clock, SystemClockNeverGoesBackwards)
{
    auto& clock = platform::Clock::system();
    auto previous = clock.nanoseconds();
    for (int i = 0; i < 1000; ++i)
    {
        const auto now = clock.nanoseconds();
        // Equal readings pass, since two calls may fall within one tick of the clock.
        ASSERT_GE (now, previous);
        previous = now;
    }
}

TEST (Clock, MillisecondsAndSecondsFollowNanoseconds)
{
    struct Case
    {
        std::uint64_t ns;
        std::uint32_t ms;
        double s;
    };
    const Case cases[] = {
        { 0, 0, 0.0 },
        { 999999, 0, 0.000999999 },
        { 1000000, 1, 0.001 },
        { 49000000, 49, 0.049 },
        // the 32-bit millisecond counter wraps after 2^32 ms
        { (4294967296ull + 5ull) * 1000000ull, 5, 4294967301.0e-3 },
    };
    for (const auto& c : cases)
    {
        testsupport::ManualClock clock (c.ns);
        EXPECT_EQ (clock.milliseconds(), c.ms) << c.ns;
        // The tolerance is a nanosecond up to one second and relative above it: about 4.3 ms for
        // the last case, some 4.29 million seconds.
        EXPECT_NEAR (clock.seconds(), c.s, 1.0e-9 * std::max (1.0, c.s)) << c.ns;
    }
}

TEST (Clock, ManualClockMovesOnlyWhenTold)
{
    testsupport::ManualClock clock;
    EXPECT_EQ (clock.milliseconds(), 0u);
    clock.advanceMilliseconds (48);
    EXPECT_EQ (clock.milliseconds(), 48u);
    clock.advanceNanoseconds (1500000);
    // 48 ms and 1.5 ms make 49.5 ms, which is cut to 49, not rounded.
    EXPECT_EQ (clock.milliseconds(), 49u);
    clock.setMilliseconds (1000);
    EXPECT_EQ (clock.nanoseconds(), 1000000000u);
}
