/*
 * Drives the click generator sample by sample through its public countdown and repeats fields,
 * forcing events instead of waiting for them. An event shows only as a jump in the countdown, so
 * timing is checked on that field rather than on the audio. Expected intervals come from a formula
 * whose random part is averaged numerically here.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/defects/ClickGenerator.h"
#include "support/RealtimeGuard.h"

namespace
{
ClickGenerator preparedClicks (double amount)
{
    // Without the reset each generator would start from a later seed, and the run-against-run
    // comparison below would fail.
    DefectSeedCounter::reset();
    ClickGenerator clicks;
    clicks.prepare (96000.0);
    clicks.amount = amount;
    return clicks;
}

// Mean of |(k1 + k2)/2| with k1 uniform in [-1, 1] and k2 uniform in [-3, 1], by midpoints.
double meanHalfSpreadSum()
{
    const int n = 2000;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            sum += std::abs (0.5 * ((-1.0 + 2.0 * (i + 0.5) / n) + (-3.0 + 4.0 * (j + 0.5) / n)));
    return sum / ((double) n * n);
}
} // namespace

TEST (ClickGenerator, AmountZeroIsSilentAndHoldsTheCountdown)
{
    auto clicks = preparedClicks (0.0);
    clicks.countdown = 5;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (clicks.process(), 0.0);
    EXPECT_EQ (clicks.countdown, 5);
}

TEST (ClickGenerator, AScratchRecursExactlyOnceARevolution)
{
    auto clicks = preparedClicks (0.5);
    const auto revolution = clicks.revolutionSamples();
    // One turn at 33 1/3 rpm lasts 60 / 33.333 = 1.8 s, and 1.8 * 96000 = 172800 samples.
    ASSERT_EQ (revolution, 172800);
    clicks.countdown = 0;
    clicks.repeats = 3;

    std::vector<std::int64_t> eventTimes, countdowns;
    auto lastCountdown = clicks.countdown;
    for (std::int64_t t = 0; t < 4 * revolution + 10; ++t)
    {
        clicks.process();
        // Between events the countdown never rises, so a rise marks the sample at which an event
        // reloaded it.
        if (clicks.countdown > lastCountdown)
        {
            eventTimes.push_back (t);
            countdowns.push_back (clicks.countdown);
        }
        lastCountdown = clicks.countdown;
    }
    ASSERT_EQ (eventTimes.size(), 4u);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ (eventTimes[(size_t) i] - eventTimes[(size_t) i - 1], revolution) << i;
    // The fourth event draws a new scratch, at least one revolution away.
    EXPECT_GE (countdowns[3], revolution);
}

TEST (ClickGenerator, ScratchIntervalsMatchTheirFormula)
{
    auto clicks = preparedClicks (0.4);
    clicks.pickupType = 3; // a = amount
    const int scratches = 50000;
    double total = 0.0;
    for (int i = 0; i < scratches; ++i)
    {
        // Clearing both fields makes the very next call draw a new scratch, so 50000 intervals
        // need only 50000 calls.
        clicks.repeats = 0;
        clicks.countdown = 0;
        clicks.process();
        ASSERT_GE (clicks.countdown, clicks.revolutionSamples());
        total += clicks.countdown;
    }
    // The mean spread is about 0.667, so this is 1.8 + 10.75 * 0.667 = 8.97 s, or roughly 860800
    // samples.
    const double expected = (60.0 / clicks.rpm + 4.3 / 0.4 * meanHalfSpreadSum()) * 96000.0;
    EXPECT_NEAR (total / scratches, expected, expected * 0.01);
}

TEST (ClickGenerator, ATinyAmountWaitsAsLongAsACountdownCan)
{
    // The wait grows as the amount shrinks; here it far exceeds what 32 bits hold, so the
    // countdown has to saturate rather than wrap.
    auto clicks = preparedClicks (1.0e-12);
    clicks.process();
    EXPECT_EQ (clicks.countdown, std::numeric_limits<std::int32_t>::max());
}

TEST (ClickGenerator, SameSeedGivesTheSameOutputBitForBitWithoutAllocating)
{
    auto run = []
    {
        auto clicks = preparedClicks (1.0);
        clicks.rpm = 78.0;
        // Allocated before the guard starts, so that only process() is measured.
        std::vector<double> out (400000);
        testsupport::RealtimeGuard guard;
        for (auto& v : out)
            v = clicks.process();
        EXPECT_TRUE (guard.stop().isClean());
        return out;
    };
    const auto first = run();
    EXPECT_EQ (first, run());
    // Two silent runs would also compare equal; this rules that out.
    EXPECT_GT (*std::max_element (first.begin(), first.end()), 0.0);
}
