#include "engine/cutting/CutMeters.h"
#include "engine/dsp/AWeighting.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/PlaybackEqualiser.h"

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

// The follower runs both coefficient sets at once and keeps one: on a drive that rises and
// falls all the time it must match, bit for bit, a follower that picks the set first.
TEST_F (CutMetersFixture, WidthMatchesPickingTheSetFrameByFrameExactly)
{
    const auto down = FirstOrderCoefficients::lowPass (318.30988618379064 / fs);
    const auto up = FirstOrderCoefficients::movingAverageLowPass (60.0 / 45.0 * fs);
    FirstOrderState expected { halfWidth, (down.b0 + down.b1) * halfWidth / (1.0 - down.a1) };

    const auto drive = enginetest::seededDrive (7, 6000, fs);
    std::vector<double> half;
    for (std::size_t i = 0; i < drive.size(); ++i)
    {
        half.push_back (halfWidth - 2e-6 * (double) (i % 5));
        const double s = (drive[i].left - drive[i].right) * 0.5 + half.back();
        expected.process (expected.y1 <= s ? up : down, s);
    }
    for (std::size_t first = 0; first < drive.size(); first += 33)
        meters.followWidth (&drive[first], &half[first], (int) std::min<std::size_t> (33, drive.size() - first));
    EXPECT_EQ (meters.getWidth(), expected.y1);
}

TEST_F (CutMetersFixture, CleanWallsShowNoDistortionAndBentWallsDo)
{
    EXPECT_LT (distortion (0.0), 1e-20);
    meters.clearState (halfWidth);
    const double bent = distortion (0.1);
    EXPECT_GT (bent, 1e-4);
    EXPECT_LT (bent, 1.0);
}

// The meter runs the drive and the walls side by side through vector lanes: the ratio must
// match, bit for bit, the drive and the walls each run through stereo sections of their own.
TEST_F (CutMetersFixture, DistortionMatchesSeparateStereoFiltersExactly)
{
    StereoBiquadCascade referenceCascade, testCascade;
    StereoBiquadSection referenceRiaa, testRiaa, errorSection, powerSection;
    designAWeighting (referenceCascade, fs);
    designAWeighting (testCascade, fs);
    designRiaaFilter (referenceRiaa, 3, fs);
    designRiaaFilter (testRiaa, 3, fs);
    errorSection.coefficients = powerSection.coefficients = BiquadDesign::lowPass (13.7648 / fs, 0.5);
    const auto smoother = FirstOrderCoefficients::lowPass (2.44312 / fs);
    FirstOrderState expected;
    constexpr double scale = 1.1140846016432676e-05;

    const auto drive = enginetest::seededDrive (5, 4000, fs);
    std::vector<double> inner, outer, half;
    for (std::size_t i = 0; i < drive.size(); ++i)
    {
        const StereoFrame& d = drive[i];
        const double w = halfWidth - 1e-6 * (double) (i % 7);
        const double m = (d.left + d.right) / 2, s = (d.left - d.right) / 2 + w;
        // A bent inner wall, so that there is an error to measure.
        inner.push_back (m + s + 0.1 * d.left * d.left / 30e-6);
        outer.push_back (m - s);
        half.push_back (w);

        StereoFrame ref = d, cut { inner.back() - w, outer.back() + w };
        referenceCascade.process (ref);
        referenceRiaa.process (ref);
        testCascade.process (cut);
        testRiaa.process (cut);
        ref = { ref.left / scale, ref.right / scale };
        cut = { cut.left / scale, cut.right / scale };
        StereoFrame error { (cut.left - ref.left) * (cut.left - ref.left), (cut.right - ref.right) * (cut.right - ref.right) };
        StereoFrame power { cut.left * cut.left, cut.right * cut.right };
        errorSection.process (error);
        powerSection.process (power);
        expected.process (smoother, (error.left / std::max ({ power.left, error.left, 2.5e-13 })
                                     + error.right / std::max ({ power.right, error.right, 2.5e-13 })) / 2.0);
    }
    // Blocks of uneven length, as the sub-blocks come, and longer ones than the meter works
    // through at once.
    const std::size_t lengths[] = { 29, 1, 33, 64, 65, 200 };
    for (std::size_t first = 0, b = 0; first < drive.size(); first += lengths[b++ % std::size (lengths)])
    {
        const int n = (int) std::min (lengths[b % std::size (lengths)], drive.size() - first);
        meters.measureDistortion (&drive[first], &inner[first], &outer[first], &half[first], n, scale);
    }
    EXPECT_GT (expected.y1, 1e-6);
    EXPECT_EQ (meters.getDistortionRatio(), expected.y1);
}
