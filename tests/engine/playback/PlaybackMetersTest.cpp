#include "engine/playback/PlaybackMeters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double fs = 96000.0, scale = 1.1140846016432676e-05;

struct MetersFixture : ::testing::Test
{
    MetersFixture()
    {
        meters.prepare (fs);
        meters.playbackScale = scale;
    }

    // One second of a 1 kHz tone as (mid, side); the pickup is the reference times gain
    // plus distortion d times its square.
    void run (double gain, double d, double noise, bool fadeDown = false)
    {
        for (int i = 0; i < (int) fs; ++i)
        {
            const double x = 1e-5 * std::sin (2.0 * M_PI * 1000.0 * i / fs);
            const double y = gain * x + d * x * x / 1e-5;
            meters.measureDistortion ({ x, 0.0 }, { y, 0.0 }, {}, i == 0, fadeDown);
            meters.measureNoise ({ noise * std::sin (2.0 * M_PI * 3000.0 * i / fs), 0.0 });
        }
    }

    PlaybackMeters meters;
};
} // namespace

TEST_F (MetersFixture, AFaithfulPickupReadsNoDistortionAndSilenceNoNoise)
{
    run (1.0, 0.0, 0.0);
    EXPECT_LT (meters.getDistortionRatio(), 1e-12);
    EXPECT_EQ (meters.getNoiseRatio(), 0.0);
}

TEST_F (MetersFixture, RatiosGrowWithDistortionAndNoiseAndStayWithinOne)
{
    run (1.0, 0.01, 1e-7);
    const double mild = meters.getDistortionRatio(), quiet = meters.getNoiseRatio();
    run (1.0, 0.3, 1e-6);
    EXPECT_GT (meters.getDistortionRatio(), mild);
    EXPECT_GT (meters.getNoiseRatio(), quiet);
    run (0.0, 0.0, 1.0); // no pickup signal, loud noise: both at their ceiling
    EXPECT_LE (meters.getDistortionRatio(), 1.0);
    EXPECT_GT (meters.getNoiseRatio(), 0.9);
    EXPECT_LE (meters.getNoiseRatio(), 1.0);
}

TEST_F (MetersFixture, APickupChangeFadesTheDistortionFigureOut)
{
    run (1.0, 0.3, 0.0);
    const double before = meters.getDistortionRatio();
    run (1.0, 0.3, 0.0, true); // the figure fades out over a second
    run (1.0, 0.3, 0.0, true);
    EXPECT_LT (meters.getDistortionRatio(), before * 0.01);
}

TEST (PlaybackMeterValues, ThdHasOnlyTheCutPartWhileTheLatheIsMonitored)
{
    struct Case
    {
        double cut, playback;
        bool pickupHeard;
        double expected;
    };
    for (const auto& c : { Case { 0.04, 0.16, true, 0.3 }, Case { 0.04, 0.16, false, 0.1 }, Case { 0.0, 1.0, true, 0.5 } })
        EXPECT_DOUBLE_EQ (thdValue (c.cut, c.playback, c.pickupHeard), c.expected);
}
