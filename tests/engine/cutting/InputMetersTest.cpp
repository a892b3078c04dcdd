#include "engine/cutting/InputMeters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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

// The level meters run both channels in vector lanes without branching: on noise, where the
// ballistics switch between attack and release all the time, every reading must match a
// channel-by-channel run of the same sections bit for bit.
TEST_F (InputMetersFixture, LevelsMatchChannelByChannelMeteringExactly)
{
    meters.inputMeterGain = 0.8;
    const auto attack = FirstOrderCoefficients::lowPass (50.34955491676537 / fs).scaled (1.1831900404735534);
    const auto release = FirstOrderCoefficients::lowPass (0.12214500621020366 / fs).scaled (1.1831900404735534);
    const auto average = FirstOrderCoefficients::lowPass (2.44312 / fs).scaled (M_PI / 2.0);
    const auto smoother = FirstOrderCoefficients::lowPass (349.0239980085424 / fs);
    const auto holdRelease = FirstOrderCoefficients::lowPass (0.5305164769729844 / fs);
    FirstOrderState peak[2], mean[2], smoothed[2];
    ReleaseHold hold[2];

    std::mt19937 random (9);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<StereoFrame> block (33);
    for (int b = 0; b < 300; ++b)
    {
        const int n = 1 + b % 33;
        // Bursts and gaps, so that both the attack and the long release are exercised.
        const double gain = b % 40 < 20 ? 0.5 : 0.001;
        for (int i = 0; i < n; ++i)
        {
            StereoFrame& f = block[(std::size_t) i];
            f = { gain * noise (random), gain * noise (random) };
            const double level[2] = { std::abs (f.left * 0.8), std::abs (f.right * 0.8) };
            const double midSide[2] = { std::abs (f.left + f.right) / 2.0, std::abs (f.left - f.right) / 2.0 };
            for (int c = 0; c < 2; ++c)
            {
                peak[c].process (peak[c].y1 < level[c] ? attack : release, level[c]);
                mean[c].process (average, level[c]);
                hold[c].process (holdRelease, smoothed[c].process (smoother, midSide[c]));
            }
        }
        meters.process (block.data(), n);
        ASSERT_EQ (meters.getPeakLevels().left, peak[0].y1) << b;
        ASSERT_EQ (meters.getPeakLevels().right, peak[1].y1) << b;
        ASSERT_EQ (meters.getAverageLevels().left, mean[0].y1) << b;
        ASSERT_EQ (meters.getAverageLevels().right, mean[1].y1) << b;
        ASSERT_EQ (meters.getMidSideLevels().left, hold[0].held) << b;
        ASSERT_EQ (meters.getMidSideLevels().right, hold[1].held) << b;
    }
}

// The correlation floors each channel in vector lanes: through noise and through a stretch
// longer than the window of zeros, signed zeros and magnitudes below the floor (where only
// the floor's sign is left to measure), every reading must match three windows fed channel
// by channel, bit for bit. A low rate keeps the window short.
TEST (InputMeters, CorrelationMatchesChannelByChannelWindowsExactly)
{
    constexpr double lowRate = 1000.0, floor = InputMeters::correlationFloor;
    InputMeters meters;
    meters.prepare (lowRate);
    meters.clearState();
    meters.inputMeterGain = 0.8;
    MovingAverage squares[2], products;
    for (auto* window : { &squares[0], &squares[1], &products })
    {
        window->setSize ((std::uint32_t) std::ceil (0.4 * lowRate));
        window->fill (floor);
    }
    const auto floored = [] (double x) { return std::abs (x) < floor ? (x < 0.0 ? -floor : floor) : x; };

    std::mt19937 random (4);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    std::vector<StereoFrame> block (33);
    for (int b = 0; b < 120; ++b)
    {
        const int n = 1 + b % 33;
        const bool quiet = b >= 40 && b < 80;
        for (int i = 0; i < n; ++i)
        {
            StereoFrame& f = block[(std::size_t) i];
            f = { noise (random), noise (random) };
            if (quiet)
                f = { i % 3 == 0 ? 0.0 : (i % 3 == 1 ? -0.0 : 1e-11 * f.left), -1e-11 * std::abs (f.right) };
            const double l = floored (f.left * 0.8), r = floored (f.right * 0.8);
            squares[0].add (l * l);
            squares[1].add (r * r);
            products.add (l * r);
        }
        meters.process (block.data(), n);
        const double expected = products.average() / std::sqrt (std::max (floor * floor, squares[0].average() * squares[1].average()));
        ASSERT_EQ (meters.getCorrelation(), expected) << b;
    }
}
