/*
 * Plays tones, and once an impulse, through a complete rig of playback chain, pickup bank and
 * meters, and judges the output by its level or frame by frame. A rig keeps its state from one
 * play call to the next, so a second call shows what the first left behind, and comparisons of
 * settings give each setting a rig of its own. Levels are read from the later part of the output,
 * after the filters have had time to settle.
 */
#include "engine/playback/PlaybackChain.h"

#include "tests/engine/playback/PlaybackTestSupport.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace
{
constexpr double fs = 176400.0; // 44.1 kHz at four times

bool allFinite (const std::vector<StereoFrame>& x)
{
    return std::all_of (x.begin(), x.end(), [] (const StereoFrame& f) { return std::isfinite (f.left) && std::isfinite (f.right); });
}

// The difference goes into the left field with the right at zero, so rms reads it as channel 0.
std::vector<StereoFrame> difference (const std::vector<StereoFrame>& x)
{
    std::vector<StereoFrame> d (x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        d[i] = { x[i].left - x[i].right, 0.0 };
    return d;
}
} // namespace

// The parameter is the pickup type; the suite below runs each test for 2, 3 and 4.
class PickupTypes : public ::testing::TestWithParam<int>
{
};

TEST_P (PickupTypes, AMonoProgrammePlaysBalancedWithinTheCrosstalk)
{
    PlaybackRig rig (fs, GetParam());
    const auto out = rig.play (sine (fs, 0.5, 1000.0, 0.3, 0.3));
    const auto settled = out.size() / 2;
    const double left = rms (out, settled, 0), right = rms (out, settled, 1);
    ASSERT_GT (left, 0.05);
    // The worst separation of the crosstalk matrix is -22 dB: the channels differ by less.
    EXPECT_LT (rms (difference (out), settled, 0) / (left + right), std::pow (10.0, -22.0 / 20.0));
}

TEST_P (PickupTypes, HotInputStaysFiniteAndThePlaybackRecovers)
{
    PlaybackRig hot (fs, GetParam()), fresh (fs, GetParam());
    auto loud = sine (fs, 0.3, 700.0, 4000.0, -2500.0); // amplitude 1000 at +12 dB
    const auto quiet = sine (fs, 1.5, 1000.0, 0.2, 0.1);
    EXPECT_TRUE (allFinite (hot.play (loud)));
    const auto recovered = hot.play (quiet);
    const auto reference = fresh.play (quiet);
    ASSERT_TRUE (allFinite (recovered));
    // The last quarter, 0.375 s of 1.5 s, leaves the chain more than a second to recover.
    const auto tail = recovered.size() - recovered.size() / 4;
    // A fresh rig fed the same quiet tone gives the level to return to.
    EXPECT_NEAR (rms (recovered, tail, 0) / rms (reference, tail, 0), 1.0, 0.05);
    EXPECT_NEAR (rms (recovered, tail, 1) / rms (reference, tail, 1), 1.0, 0.05);
    for (double ratio : { hot.meters.getDistortionRatio(), hot.meters.getNoiseRatio() })
    {
        EXPECT_GE (ratio, 0.0);
        EXPECT_LE (ratio, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P (PlaybackChain, PickupTypes, ::testing::Values (2, 3, 4),
                          [] (const auto& param) { return "Type" + std::to_string (param.param); });

TEST (PlaybackChain, LatheInputIsTheDryInputAlignedWithThePlayback)
{
    // With type 0 the chain passes the input on, only delayed, so frames can be compared exactly.
    PlaybackRig rig (fs, 0);
    const auto in = sine (fs, 0.2, 440.0, 0.5, -0.25);
    const auto out = rig.play (in);
    const auto delay = (std::size_t) rig.chain.latency();
    ASSERT_GT (delay, 0u);
    // Starting halfway, about 17640 frames in, keeps i - delay from going below zero for any
    // shorter latency.
    for (std::size_t i = in.size() / 2; i < in.size(); ++i)
    {
        ASSERT_EQ (out[i].left, in[i - delay].left) << i;
        ASSERT_EQ (out[i].right, in[i - delay].right) << i;
    }
}

TEST (PlaybackChain, TheDeltaIsSmallAndGrowsWithLevelAndTowardsTheInnerRadius)
{
    auto deltaRatio = [] (double level, double radius)
    {
        // Two rigs of the same type play the same input, one giving the whole playback and the
        // other the delta alone.
        PlaybackRig played (fs, 4), delta (fs, 4);
        delta.chain.pickupDelta = true;
        const auto in = sine (fs, 0.4, 3000.0, level, level * 0.5);
        const auto full = played.play (in, radius);
        const auto diff = delta.play (in, radius);
        const auto from = in.size() / 2;
        return rms (diff, from, 0) / rms (full, from, 0);
    };
    const double outer = deltaRatio (0.5, 0.14), inner = deltaRatio (0.5, 0.06), loud = deltaRatio (2.0, 0.14);
    // One frame at 3000 Hz and 176400 frames a second is 0.107 radians, hence the 10 %.
    EXPECT_LT (outer, 0.03); // a frame out of line would leave 10 %
    EXPECT_GT (inner, outer);
    EXPECT_GT (loud, outer);
}

TEST (PlaybackChain, ALiftedCutterSilencesThePickup)
{
    PlaybackRig rig (fs, 3);
    rig.play (sine (fs, 0.05, 1000.0, 0.5, 0.5));
    // The radius is passed only to reach the flag after it. The earlier play left a tone in the
    // chain, and even so the first frame must be exactly zero.
    const auto out = rig.play (sine (fs, 0.05, 1000.0, 0.5, 0.5), 0.1, true);
    for (const auto& f : out)
    {
        ASSERT_EQ (f.left, 0.0);
        ASSERT_EQ (f.right, 0.0);
    }
}

TEST (PlaybackChain, APickupChangeWhileAudioRunsFadesAndAllocatesNothing)
{
    PlaybackRig rig (fs, 2);
    const auto in = sine (fs, 0.02, 1000.0, 0.3, 0.2);
    // Audio must have run once, or the change below would apply at once instead of waiting.
    rig.play (in);
    rig.chain.setPickupType (4, fs);
    EXPECT_EQ (rig.bank.designedType, 2); // deferred to the audio thread

    // Allocated before the guard starts; playInto then reuses it in every pass.
    std::vector<StereoFrame> out (in.size());
    testsupport::RealtimeGuard guard;
    for (int k = 0; k < 25; ++k) // 0.5 s: out over 0.15 s, change, back in
        rig.playInto (in, out);
    EXPECT_TRUE (guard.stop().isClean());
    EXPECT_EQ (rig.bank.designedType, 4);
}

TEST (PlaybackChain, BeforeAudioRunsAPickupChangeAppliesAtOnce)
{
    PlaybackRig rig (fs, 2);
    rig.chain.setPickupType (3, fs);
    EXPECT_EQ (rig.bank.designedType, 3);
}

TEST (PlaybackChain, SurfaceNoiseIsHeardAndMetered)
{
    PlaybackRig quiet (fs, 3), noisy (fs, 3);
    noisy.chain.defects.noiseActive = true;
    noisy.chain.defects.dustActive = true;
    const auto in = sine (fs, 0.5, 1000.0, 0.1, 0.1);
    const auto clean = quiet.play (in);
    const auto withNoise = noisy.play (in);
    ASSERT_TRUE (allFinite (withNoise));
    // The tone is equal in both channels, so the difference largely cancels it and brings out the
    // noise.
    EXPECT_GT (rms (difference (withNoise), in.size() / 2, 0), rms (difference (clean), in.size() / 2, 0));
    EXPECT_GT (noisy.meters.getNoiseRatio(), 0.0);
    EXPECT_LE (noisy.meters.getNoiseRatio(), 1.0);
    EXPECT_EQ (quiet.meters.getNoiseRatio(), 0.0);
}

TEST (PlaybackChain, LatencyCoversThePickupAndTheUnevenness)
{
    PlaybackRig rig (fs, 2);
    // An impulse comes out of the tracing and the unevenness's centre delay after the
    // latency (the pickup's filters spread it over a few frames).
    rig.chain.output.riaaDecodeMode = PlaybackOutput::placementDecode;
    std::vector<StereoFrame> in (4000);
    in[1000] = { 1.0, 1.0 };
    const auto out = rig.play (in);
    std::size_t peak = 0;
    // Strictly greater keeps the first of equal peaks; subtracting 1000, the frame of the impulse,
    // then gives the delay.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (std::abs (out[i].left) > std::abs (out[peak].left))
            peak = i;
    EXPECT_NEAR ((double) peak - 1000.0, (double) rig.chain.latency(), 3.0);
}
