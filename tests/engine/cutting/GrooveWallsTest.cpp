#include "engine/cutting/GrooveWalls.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct GrooveWallsFixture : ::testing::Test
{
    GrooveWallsFixture()
    {
        footprint.prepare (96000.0);
        footprint.setDiscSpeed (33.333333333333336);
        length = (int) footprint.getLineLength();
    }

    // Cuts n frames of one drive and half-width; returns the last walls and radius.
    void cut (StereoFrame drive, double halfWidth, int n, const GrooveWalls::Cut& how)
    {
        for (int i = 0; i < n; ++i)
        {
            radius = 0.1;
            walls.process (&drive, &halfWidth, &radius, &inner, &outer, 1, how);
        }
    }

    GrooveFootprint footprint;
    GrooveWalls walls { footprint };
    int length = 0;
    double inner = 0.0, outer = 0.0, radius = 0.0;
    const GrooveWalls::Cut sync { false, 0.12, false };
};
} // namespace

TEST_F (GrooveWallsFixture, SilenceCutsTheHalfWidth)
{
    cut ({}, -32.5e-6, length + 1, sync);
    EXPECT_DOUBLE_EQ (inner, -32.5e-6);
    EXPECT_DOUBLE_EQ (outer, 32.5e-6);
    EXPECT_DOUBLE_EQ (radius, 0.1);
}

TEST_F (GrooveWallsFixture, WallsAreLimitedToHalfAMillimetre)
{
    // 2 mm of lateral drive and 1 mm of vertical drive: both limited before the walls form.
    cut ({ 3e-3, 1e-3 }, -32.5e-6, length + 1, sync);
    EXPECT_DOUBLE_EQ (inner, 1e-3);
    EXPECT_DOUBLE_EQ (outer, 0.0);
}

TEST_F (GrooveWallsFixture, ManualModeCutsAtTheManualRadius)
{
    footprint.restart = true;
    // A run of frames, each at its own radius in the block, all cut at the manual radius.
    const std::vector<StereoFrame> drive (5);
    const std::vector<double> halfWidth (5, -32.5e-6);
    std::vector<double> radii { 0.1, 0.09, 0.08, 0.07, 0.06 }, inners (5), outers (5);
    walls.process (drive.data(), halfWidth.data(), radii.data(), inners.data(), outers.data(), 5, { true, 0.12, false });
    EXPECT_EQ (radii, (std::vector<double> { 0.1, 0.09, 0.08, 0.07, 0.06 })) << "the block's radius is left to the pitch stage";
    for (std::uint32_t age = 0; age < 5; ++age)
        EXPECT_DOUBLE_EQ (footprint.radiusLine.atAge (age), 0.12) << age;
    EXPECT_DOUBLE_EQ (footprint.radiusLine.atAge (5), 0.12) << "refilled with the manual radius";
}

TEST_F (GrooveWallsFixture, LiftedCutterDelaysWithoutCarving)
{
    const GrooveWalls::Cut lifted { false, 0.12, true };
    footprint.restart = true;
    // A wide cut would carve the preceding samples; lifted, every sample stays as it was.
    for (int i = 0; i < 2 * length; ++i)
    {
        const double w = i % 7 == 0 ? -70e-6 : -32.5e-6;
        cut ({}, w, 1, lifted);
        EXPECT_DOUBLE_EQ (radius, 0.1);
        if (i >= length)
        {
            EXPECT_DOUBLE_EQ (inner, (i - length) % 7 == 0 ? -70e-6 : -32.5e-6) << i;
        }
    }
    EXPECT_DOUBLE_EQ (footprint.radiusLine.atAge (0), 0.12);
}
