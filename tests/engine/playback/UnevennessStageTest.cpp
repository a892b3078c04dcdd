#include "engine/playback/UnevennessStage.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct StageFixture : ::testing::Test
{
    StageFixture()
    {
        stage.prepare (96000.0);
        stage.reset();
    }

    UnevennessProfiles profiles;
    UnevennessStage stage { profiles };
};
} // namespace

TEST_F (StageFixture, PassingThroughDelaysByTheCentreDelay)
{
    const int n = stage.centreDelay();
    ASSERT_EQ (n, 67);
    for (int i = 0; i < 300; ++i)
    {
        const auto y = stage.passThrough ({ (double) i, -(double) i });
        ASSERT_EQ (y.left, i >= n ? (double) (i - n) : 0.0) << i;
        ASSERT_EQ (y.right, -y.left);
    }
}

TEST_F (StageFixture, PassingThroughABlockDelaysLikeFrameByFrame)
{
    const int n = stage.centreDelay();
    std::vector<StereoFrame> block (300);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = { (double) i, -(double) i };
    // Blocks across the line's wrap, then one frame alone.
    stage.passThrough (block.data(), 100);
    stage.passThrough (block.data() + 100, 199);
    stage.passThrough (block.data() + 299, 1);
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_EQ (block[(std::size_t) i].left, i >= n ? (double) (i - n) : 0.0) << i;
        ASSERT_EQ (block[(std::size_t) i].right, -block[(std::size_t) i].left);
    }
}

TEST_F (StageFixture, TheProfileMovesTheDelayAroundTheCentreBetweenFrames)
{
    // A ramp read through a Catmull-Rom cubic comes back exactly, delayed by the
    // smoothed profile delay: a fraction of a frame and more than the first profile's
    // shortest excursion from the centre.
    const double step = 1e-6;
    double smallest = 1e9, largest = -1e9;
    bool fractional = false;
    for (int i = 0; i < 96000; ++i)
    {
        const double x = step * i;
        const auto y = stage.process ({ x, x });
        if (i < 500)
            continue;
        const double delay = (x - y.left) / step;
        smallest = std::min (smallest, delay);
        largest = std::max (largest, delay);
        fractional = fractional || std::abs (delay - std::round (delay)) > 0.01;
    }
    EXPECT_TRUE (fractional);
    EXPECT_LT (smallest, stage.centreDelay());
    EXPECT_GT (largest, stage.centreDelay());
    EXPECT_GE (smallest, 1.0);
    EXPECT_LE (largest, 2.0 * stage.centreDelay() - 2.0);
}

TEST_F (StageFixture, TheStickStepHoldsBackMotionSmallerThanOneStep)
{
    // Each value is rounded towards the previous one onto the 1e-10 m grid.
    for (int i = 0; i < 200; ++i)
        stage.process ({ 2.5e-10, -2.5e-10 });
    const auto y = stage.process ({ 2.5e-10, -2.5e-10 });
    EXPECT_NEAR (y.left, 2e-10, 1e-22);
    EXPECT_NEAR (y.right, -2e-10, 1e-22);
}
