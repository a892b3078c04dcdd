#include "engine/cutting/CutMeters.h"

#include "tests/engine/cutting/CutTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr double halfWidth = -32.5e-6;

struct CutMetersFixture : ::testing::Test
{
    CutMetersFixture()
    {
        meters.prepare (fs, 45.0);
        meters.clearState (halfWidth);
    }

    // Follows a constant vertical drive for the given number of frames.
    void follow (double vertical, int frames)
    {
        const StereoFrame d { vertical, -vertical };
        for (int i = 0; i < frames; ++i)
            meters.followWidth (&d, &halfWidth, 1);
    }

    // Measures walls carrying the drive with the given error added to the left wall.
    double distortion (double error)
    {
        const auto drive = enginetest::seededDrive (3, (int) fs, fs);
        for (const StereoFrame& d : drive)
        {
            const double m = (d.left + d.right) / 2, s = (d.left - d.right) / 2 + halfWidth;
            const double inner = m + s + error * d.left * d.left / 30e-6, outer = m - s;
            meters.measureDistortion (&d, &inner, &outer, &halfWidth, 1, 1.1140846016432676e-05);
        }
        return meters.getDistortionRatio();
    }

    CutMeters meters;
};
} // namespace

TEST_F (CutMetersFixture, WidthStartsSettledAtTheHalfWidth)
{
    EXPECT_NEAR (meters.getWidth(), halfWidth, 1e-18);
    follow (0.0, 1000);
    EXPECT_NEAR (meters.getWidth(), halfWidth, 1e-18);
}

TEST_F (CutMetersFixture, WiderGrooveIsFollowedFastNarrowerSlowly)
{
    // A vertical drive of -20 um widens the groove: followed within milliseconds.
    follow (-20e-6, 480);
    EXPECT_NEAR (meters.getWidth(), halfWidth - 20e-6, 1e-9);
    // Back to the plain width: after the same time the meter has barely moved.
    follow (0.0, 480);
    EXPECT_LT (meters.getWidth(), halfWidth - 18e-6);
}

TEST_F (CutMetersFixture, CleanWallsShowNoDistortionAndBentWallsDo)
{
    EXPECT_LT (distortion (0.0), 1e-20);
    meters.clearState (halfWidth);
    const double bent = distortion (0.1);
    EXPECT_GT (bent, 1e-4);
    EXPECT_LT (bent, 1.0);
}
