#include "engine/cutting/InputMeters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double fs = 48000.0;

struct InputMetersFixture : ::testing::Test
{
    InputMetersFixture()
    {
        meters.prepare (fs);
        meters.clearState();
    }

    // Meters seconds of a 1 kHz tone with the given channel gains, in blocks of 32.
    void tone (double left, double right, double seconds)
    {
        const int frames = (int) (seconds * fs);
        std::vector<StereoFrame> block (32);
        for (int first = 0; first < frames; first += 32)
        {
            for (int i = 0; i < 32; ++i)
            {
                const double x = std::sin (2.0 * M_PI * 1000.0 * (first + i) / fs);
                block[(std::size_t) i] = { left * x, right * x };
            }
            meters.process (block.data(), 32);
        }
    }

    InputMeters meters;
};
} // namespace

TEST_F (InputMetersFixture, CorrelationOfIdenticalOppositeAndSilentChannels)
{
    struct Case
    {
        double left, right, expected, tolerance;
    };
    for (const Case& c : { Case { 0.5, 0.5, 1.0, 1e-9 }, Case { 0.5, -0.5, -1.0, 1e-9 }, Case { 0.0, 0.0, 1e-10, 1e-22 } })
    {
        meters.clearState();
        tone (c.left, c.right, 0.5);
        EXPECT_NEAR (meters.getCorrelation(), c.expected, c.tolerance) << c.left << " " << c.right;
    }
}

TEST_F (InputMetersFixture, MidOfAntiphaseAndSideOfMonoAreZero)
{
    tone (0.5, 0.5, 0.2);
    EXPECT_GT (meters.getMidSideLevels().left, 0.2);
    EXPECT_EQ (meters.getMidSideLevels().right, 0.0);

    meters.clearState();
    tone (0.5, -0.5, 0.2);
    EXPECT_EQ (meters.getMidSideLevels().left, 0.0);
    EXPECT_GT (meters.getMidSideLevels().right, 0.2);
}

TEST_F (InputMetersFixture, LevelsFallWithTheReleaseInSilence)
{
    tone (1.0, 0.25, 0.5);
    const auto peak = meters.getPeakLevels();
    EXPECT_GT (peak.left, 0.5);
    EXPECT_NEAR (peak.right / peak.left, 0.25, 0.01);
    EXPECT_GT (meters.getAverageLevels().left, 0.5);

    // One block of silence: the ballistics leave the attack set (which falls within
    // milliseconds) for the slow release, a fraction of a percent per block.
    tone (0.0, 0.0, 32 / fs);
    EXPECT_GT (meters.getPeakLevels().left, 0.99 * peak.left);
    EXPECT_LT (meters.getPeakLevels().left, peak.left);
}

TEST_F (InputMetersFixture, GainScalesTheLevelsNotTheMidSide)
{
    meters.inputMeterGain = 0.5;
    tone (1.0, 1.0, 0.5);
    const double scaledPeak = meters.getPeakLevels().left, midSide = meters.getMidSideLevels().left;
    meters.inputMeterGain = 1.0;
    meters.clearState();
    tone (1.0, 1.0, 0.5);
    EXPECT_NEAR (scaledPeak, 0.5 * meters.getPeakLevels().left, 1e-12);
    EXPECT_DOUBLE_EQ (midSide, meters.getMidSideLevels().left);
}
