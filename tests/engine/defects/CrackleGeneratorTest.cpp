/*
 * Checks the crackle generator at two levels: the rate and density formulas against worked values,
 * and the random events against the statistics those formulas predict. The statistical test calls
 * drawEvent directly, which avoids running the audio between events. The remaining tests run
 * process() and look at repeatability, at differences between instances and at allocation.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/defects/CrackleGenerator.h"
#include "support/RealtimeGuard.h"

namespace
{
CrackleGenerator preparedCrackle (int pickupType, double amount)
{
    DefectSeedCounter::reset();
    CrackleGenerator crackle;
    crackle.prepare (96000.0);
    crackle.pickupType = pickupType;
    crackle.amount = amount;
    return crackle;
}

// One row of the rate table: the generator settings, the groove passed to eventRate, and the rate
// expected in events per second.
struct RateCase
{
    int pickupType;
    double amount, halfWidth, radius, rpm, expected;
};
} // namespace

TEST (CrackleGenerator, EventRateFollowsGrooveSpeedAndWidth)
{
    // The rate scales with radius / 0.134 * rpm / 33.333, which is 1 in the first row: (1 - 0.05)
    // * 516 + 51.6 = 541.8. The radius is limited first: 0.02 counts as 0.05, giving the factor
    // 0.05 / 0.134 = 0.3731, and 0.3 counts as 0.15.
    const RateCase cases[] = {
        { 2, 1.0, 0.0, 0.134, 33.333333333333336, 541.8 },
        { 2, 0.0, -6.0e-5, 0.134, 33.333333333333336, 25.8 },
        { 3, 0.0, 0.0, 0.1, 45.0, 64.7 },
        { 4, 0.0, 0.0, 0.1, 45.0, 45.25 },
        { 2, 1.0, -1.0e-4, 0.02, 33.333333333333336, 0.5 * 51.6 + 0.373134328358209 * 0.55 * 516.0 },
        { 2, 1.0, 0.0, 0.3, 78.0, (0.15 / 0.134 * 78.0 / 33.333333333333336 - 0.05) * 516.0 + 51.6 },
        { 7, 0.0, 0.0, 0.1, 33.333333333333336, 0.5 },
    };
    for (const auto& c : cases)
    {
        auto crackle = preparedCrackle (c.pickupType, c.amount);
        crackle.rpm = c.rpm;
        EXPECT_NEAR (crackle.eventRate (c.halfWidth, c.radius), c.expected, 1e-9) << c.pickupType << " " << c.amount;
    }
}

TEST (CrackleGenerator, DensityOfADefaultAmountWideGroove)
{
    // At zero half-width the density is the amount itself; at -6.0e-5 it drops to 0.55 of it, 0.1
    // * 0.55 = 0.055.
    auto crackle = preparedCrackle (2, 0.1);
    EXPECT_NEAR (crackle.density (-6.0e-5), 0.055, 1e-15);
    EXPECT_NEAR (crackle.density (0.0), 0.1, 1e-15);
}

TEST (CrackleGenerator, WaitingTimesAndLevelClassesMatchTheirFormulas)
{
    auto crackle = preparedCrackle (2, 0.1);
    const double halfWidth = -6.0e-5, radius = 0.134;
    const double rate = crackle.eventRate (halfWidth, radius);

    // Class thresholds blended from the dense and sparse rows; the draw is uniform in [-1, 1).
    const double d = 0.055;
    // With d = 0.055, h0 is 0.0344 + 0.6843 = 0.7187 and h1 is 0.0103 + 0.1303 = 0.1407.
    const double h0 = d * 0.625 + (1.0 - d) * 0.7241379310344828;
    const double h1 = d * 0.1875 + (1.0 - d) * 0.13793103448275862;
    // Each probability is the length of the class's slice of [-1, 1) divided by 2: about 0.859,
    // 0.070 and 0.070.
    const double expected[3] = { (h0 + 1.0) / 2.0, h1 / 2.0, (1.0 - h0 - h1) / 2.0 };

    const int events = 200000;
    double samples = 0.0;
    int classes[3] = {};
    for (int i = 0; i < events; ++i)
    {
        const auto event = crackle.drawEvent (halfWidth, radius);
        samples += event.countdown + 1; // the event fires when the countdown has passed 0
        ++classes[event.levelClass];
    }
    EXPECT_NEAR (events / (samples / 96000.0), rate, rate * 0.01);
    // With 200000 independent draws the standard error of a share is at most about 0.0011, so
    // 0.005 leaves room for chance but not for a wrong threshold.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR (classes[k] / (double) events, expected[k], 0.005) << k;
}

TEST (CrackleGenerator, SameSeedGivesTheSameOutputBitForBit)
{
    auto run = []
    {
        auto crackle = preparedCrackle (3, 0.7);
        std::vector<double> out (200000);
        for (auto& v : out)
            v = crackle.process (-3.0e-5, 0.12);
        return out;
    };
    const auto first = run();
    EXPECT_EQ (first, run());
    EXPECT_GT (*std::max_element (first.begin(), first.end()), 0.0);
}

TEST (CrackleGenerator, InstancesOfOneProcessCrackleDifferently)
{
    DefectSeedCounter::reset();
    CrackleGenerator a, b;
    for (auto* c : { &a, &b })
        c->prepare (96000.0);
    int same = 0;
    for (int i = 0; i < 96000; ++i)
        same += a.process (0.0, 0.1) == b.process (0.0, 0.1);
    // A single differing sample is enough; the two outputs may well agree elsewhere.
    EXPECT_LT (same, 96000);
}

TEST (CrackleGenerator, ProcessingAllocatesNothing)
{
    auto crackle = preparedCrackle (4, 1.0);
    testsupport::RealtimeGuard guard;
    double sum = 0.0;
    for (int i = 0; i < 96000; ++i)
        sum += crackle.process (0.0, 0.1);
    EXPECT_TRUE (guard.stop().isClean());
    // A NaN or infinity in any sample would carry through to the sum, so one check covers the
    // whole run.
    EXPECT_TRUE (std::isfinite (sum));
}
