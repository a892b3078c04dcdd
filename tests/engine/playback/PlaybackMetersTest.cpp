#include "engine/playback/PlaybackMeters.h"

#include "engine/dsp/AWeighting.h"
#include "engine/dsp/ModelBlock.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoBiquadSection.h"
#include "engine/dsp/StereoFrameMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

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

// The meters run the reference and the pickup side by side in vector lanes. Every reading
// must match, bit for bit, each signal through stereo sections of its own: the weighting,
// the RIAA decoding, the error and power smoothing with its preset after a design change,
// and the noise against the signal's power.
TEST (PlaybackMeterLanes, ReadingsMatchSeparateStereoFiltersExactly)
{
    constexpr double rate = 48000.0;
    StereoBiquadCascade referenceWeighting, pickupWeighting, noiseWeighting;
    StereoBiquadSection referenceRiaa, pickupRiaa, noiseRiaa, errorPower, signalPower, noisePower;
    for (auto* w : { &referenceWeighting, &pickupWeighting, &noiseWeighting })
        designAWeighting (*w, rate);
    for (auto* r : { &referenceRiaa, &pickupRiaa, &noiseRiaa })
        designRiaaFilter (*r, 3, rate);
    errorPower.coefficients = signalPower.coefficients = noisePower.coefficients = BiquadDesign::lowPass (13.7648 / rate, 0.5);
    const auto smoother = FirstOrderCoefficients::lowPass (2.44312 / rate);
    FirstOrderState distortion, noise;
    const auto ratio = [] (double e, double p) { return e / std::max ({ p, e, PlaybackMeters::powerFloor }); };
    const auto squared = [] (StereoFrame x) { return StereoFrame { x.left * x.left, x.right * x.right }; };

    PlaybackMeters meters;
    meters.prepare (rate);
    meters.playbackScale = scale;
    const auto fadeLength = (std::uint32_t) rate;
    std::uint32_t fadePosition = fadeLength;

    std::mt19937 random (11);
    std::uniform_real_distribution<double> unit (-1.0, 1.0);
    for (int i = 0; i < 30000; ++i)
    {
        const double t = i / rate;
        const StereoFrame reference { 1e-5 * std::sin (2.0 * M_PI * 440.0 * t), 3e-6 * std::sin (2.0 * M_PI * 97.0 * t) };
        const StereoFrame pickup { 0.9 * reference.left + 1e-7 * unit (random), reference.right + 1e-3 * reference.left * reference.left / 1e-5 };
        const StereoFrame wear { 1e-8 * unit (random), 1e-8 * unit (random) };
        const StereoFrame surface { 1e-7 * unit (random), 1e-7 * unit (random) };
        const bool designChanged = i == 0 || i == 12000, fadeDown = i >= 15000 && i < 20000;

        StereoFrame r = reference, p = pickup;
        referenceWeighting.process (r);
        r = fromMidSide (r);
        referenceRiaa.process (r);
        pickupWeighting.process (p);
        p = fromMidSide (p) + wear;
        pickupRiaa.process (p);
        p = p * (1.0 / scale);
        r = r * (1.0 / scale);
        const StereoFrame q = squared (p);
        if (designChanged)
        {
            const auto& c = signalPower.coefficients;
            const double gain = (c.b0 + c.b1 + c.b2) / (1.0 - c.a1 - c.a2);
            signalPower.left = { q.left, q.left, q.left * gain, q.left * gain };
            signalPower.right = { q.right, q.right, q.right * gain, q.right * gain };
        }
        StereoFrame e = squared (p - r), power = q;
        errorPower.process (e);
        signalPower.process (power);
        double m = (ratio (e.left, power.left) + ratio (e.right, power.right)) * 0.5;
        if (fadePosition != fadeLength)
            m *= static_cast<double> (fadePosition) / fadeLength;
        fadePosition = fadeDown ? fadePosition - (fadePosition > 0 ? 1 : 0) : fadePosition + (fadePosition < fadeLength ? 1 : 0);
        distortion.process (smoother, m);

        StereoFrame n = fromMidSide (surface);
        noiseRiaa.process (n);
        n = n * (1.0 / scale);
        noiseWeighting.process (n);
        n = squared (n);
        noisePower.process (n);
        const double level = (n.left + n.right) * 0.5, signal = (power.left + power.right) * 0.5;
        noise.process (smoother, level / std::max ({ level, signal, PlaybackMeters::powerFloor }));

        meters.measureDistortion (reference, pickup, wear, designChanged, fadeDown);
        meters.measureNoise (surface);
        ASSERT_EQ (meters.getDistortionRatio(), distortion.y1) << i;
        ASSERT_EQ (meters.getNoiseRatio(), noise.y1) << i;
    }
    EXPECT_GT (distortion.y1, 1e-9);
    EXPECT_GT (noise.y1, 1e-9);
}

// The meters keep a fixed number of weighting sections: the A-weighting must have as many
// at every rate the engine runs.
TEST (PlaybackMeterLanes, AWeightingHasThreeSectionsAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0 })
    {
        StereoBiquadCascade weighting;
        designAWeighting (weighting, rate);
        EXPECT_EQ (weighting.getNumSections(), 3) << rate;
    }
}

// A block keeps the filters' histories in registers and runs the noise after the whole
// block's distortion. Its readings must match the frames measured one by one, bit for bit:
// plain frames skipped (leaving an even or an odd count), a design change settling at the
// first frame measured, a fade, and delta blocks without noise.
TEST (PlaybackMeterLanes, BlocksMatchFramesMeasuredOneByOneExactly)
{
    constexpr double rate = 96000.0;
    PlaybackMeters byBlock, byFrame;
    for (auto* m : { &byBlock, &byFrame })
    {
        m->prepare (rate);
        m->playbackScale = scale;
    }
    std::mt19937 random (5);
    std::uniform_real_distribution<double> unit (-1.0, 1.0);
    constexpr int n = maxModelBlockFrames;
    StereoFrame reference[n], pickup[n], wear[n], noise[n];
    bool plain[n], fadeDown[n];
    for (int b = 0; b < 400; ++b)
    {
        const bool delta = b % 7 == 3, designChanged = b % 50 == 0;
        for (int i = 0; i < n; ++i)
        {
            const double t = (b * n + i) / rate;
            reference[i] = { 1e-5 * std::sin (2.0 * M_PI * 440.0 * t), 3e-6 * std::sin (2.0 * M_PI * 97.0 * t) };
            pickup[i] = { 0.9 * reference[i].left + 1e-7 * unit (random), reference[i].right + 1e-8 * unit (random) };
            wear[i] = { 1e-8 * unit (random), 1e-8 * unit (random) };
            noise[i] = { 1e-7 * unit (random), 1e-7 * unit (random) };
            // The last pattern leaves an even count of measured frames, the full block an odd one.
            plain[i] = (b % 11 == 5 && i < 20) || (b % 13 == 0 && i % 4 == 1) || (b % 17 == 2 && i == 7);
            fadeDown[i] = b >= 100 && b < 160;
        }
        byBlock.measureBlock ({ reference, pickup, wear, delta ? nullptr : noise, plain, fadeDown, n, designChanged });
        bool settle = designChanged;
        for (int i = 0; i < n; ++i)
            if (! plain[i])
            {
                byFrame.measureDistortion (reference[i], pickup[i], wear[i], settle, fadeDown[i]);
                settle = false;
                if (! delta)
                    byFrame.measureNoise (noise[i]);
            }
        ASSERT_EQ (byBlock.getDistortionRatio(), byFrame.getDistortionRatio()) << b;
        ASSERT_EQ (byBlock.getNoiseRatio(), byFrame.getNoiseRatio()) << b;
    }
    EXPECT_GT (byBlock.getDistortionRatio(), 1e-9);
    EXPECT_GT (byBlock.getNoiseRatio(), 1e-9);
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
