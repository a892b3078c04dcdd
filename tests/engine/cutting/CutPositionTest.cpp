/*
 * Checks how CutPosition compares the host's sample position with its own and tells a block to
 * stay silent, reset, seek or run on. A block asks start for that verdict and then calls advance,
 * which moves the model in host mode and the manual counter in manual mode. The expected numbers
 * rest on a side of 64000 samples per revolution.
 */
#include "engine/cutting/CutPosition.h"

#include "tests/engine/cutting/CutTestSupport.h"

#include <gtest/gtest.h>

using Start = CutPosition::Start;

TEST (CutPosition, FollowsTheHostTransport)
{
    CutPosition position;
    EXPECT_EQ (position.start (1000, false, false, false), Start::silent);
    EXPECT_EQ (position.start (1000, true, false, false), Start::reset);
    EXPECT_EQ (position.modelPosition, 1000);
    position.advance (1000, 32, false, 0.1, enginetest::side45At48k(), 48000.0);
    EXPECT_EQ (position.start (1032, true, false, false), Start::run);
    EXPECT_EQ (position.start (1032, true, false, true), Start::seek) << "another side";

    struct Jump
    {
        std::int64_t distance;
        Start expected;
    };
    // A run leaves modelPosition at 1032: had the first jump moved it to 5127, the second would
    // lie 8190 samples away and seek.
    for (const Jump& jump : { Jump { 4095, Start::run }, Jump { -4095, Start::run }, Jump { 4096, Start::seek },
                              Jump { -4096, Start::seek } })
        EXPECT_EQ (position.start (1032 + jump.distance, true, false, false), jump.expected) << jump.distance;

    EXPECT_EQ (position.start (1032, false, false, false), Start::silent);
    EXPECT_EQ (position.modelPosition, 1032) << "a stopped transport does not advance the model";
    // 900 is only 132 samples from the model, yet the stop before it calls for a reset, not a run.
    EXPECT_EQ (position.start (900, true, false, false), Start::reset);
}

TEST (CutPosition, ManualModeAlwaysRunsAndCountsItsOwnSamples)
{
    CutPosition position;
    EXPECT_EQ (position.start (123456, false, true, false), Start::run);
    position.advance (123456, 32, true, 0.0, enginetest::side45At48k(), 48000.0);
    EXPECT_EQ (position.manualSamplePosition, 32);
    EXPECT_EQ (position.modelPosition, 0);
}

TEST (CutPosition, ManualModeMeasuresConsumptionOncePerRevolution)
{
    const auto side = enginetest::side45At48k();
    CutPosition position;
    // The groove falls 0.1 mm per revolution of 64000 samples.
    double radius = 0.0;
    // 6000 blocks of 32 samples make 192000, three whole revolutions.
    for (int block = 0; block < 3 * 2000; ++block)
    {
        radius -= 1e-4 * 32 / 64000.0;
        position.advance (0, 32, true, radius, side, 48000.0);
    }
    const double span = side.outerRadius - side.innerRadius;
    const double revolutions = span / 1e-4;
    // (0.1463 - 0.06) / 1e-4 gives 863 revolutions, about 1150.7 s of capacity, of which the
    // side's 600 s take about 0.521.
    EXPECT_NEAR (position.manualCapacitySeconds, revolutions * 64000.0 / 48000.0, 1e-6);
    EXPECT_NEAR (position.manualConsumption, (side.endSample - side.beginSample) / (revolutions * 64000.0), 1e-9);

    position.clearManual();
    EXPECT_EQ (position.manualSamplePosition, 0);
    EXPECT_EQ (position.manualConsumption, 0.0);
}
