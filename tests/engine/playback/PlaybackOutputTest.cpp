/*
 * Checks the output stage in its two steps: equalise, which runs frames through a pickup bank's
 * resonances and crosstalk matrix, and decode, which turns a pair of wall positions into two
 * channels. The velocity decoder's coefficients are judged by their frequency response, while
 * equalise and decode are fed a few frames and compared with values worked out by hand or by a
 * reference copy. Both work in place, so inputs are overwritten by results.
 */
#include "engine/playback/PlaybackOutput.h"

#include "engine/playback/PickupFilterBank.h"

#include <gtest/gtest.h>

#include <complex>

namespace
{
// Evaluates the transfer function on the unit circle, with z standing for one sample of delay. The
// minus sign in the denominator means that a1 is added to the output as feedback.
double gainAt (const FirstOrderCoefficients& c, double hz, double fs)
{
    const auto z = std::polar (1.0, -2.0 * M_PI * hz / fs);
    return std::abs ((c.b0 + c.b1 * z) / (1.0 - c.a1 * z));
}
} // namespace

TEST (PlaybackOutput, TheVelocityDecoderHasUnitGainAt1kHzAtEveryRate)
{
    // Eco at 22.05 and 30 kHz (2x) and between 48 and 60 kHz (1x), Precise at 11.025 and
    // 15 kHz (4x): the 30 kHz low-pass is the pass-through there.
    for (double fs : { 44100.0, 48001.0, 56000.0, 60000.0, 88200.0, 96000.0, 176400.0, 384000.0 })
    {
        PlaybackOutput output;
        output.prepare (fs);
        const auto& c = output.velocityCoefficients();
        ASSERT_TRUE (std::isfinite (c.b0) && std::isfinite (c.b1) && std::isfinite (c.a1)) << fs;
        EXPECT_NEAR (gainAt (c, 1000.0, fs), 1.0, 1e-12) << fs;
        EXPECT_NEAR (gainAt (c, 2000.0, fs) / gainAt (c, 500.0, fs), 4.0, 0.1) << fs; // +6 dB per octave
    }
}

TEST (PlaybackOutput, DecodeModesTurnThePlacementPairIntoChannels)
{
    const double fs = 96000.0, scale = 1e-5;
    PlaybackOutput output;
    output.prepare (fs);
    output.designDecoders (0, fs, 0.0);
    output.riaaDecodeMode = PlaybackOutput::placementDecode;
    output.placementGain = 2.0;
    StereoFrame y { 3e-5, 1e-5 };
    // Dividing by the scale leaves 3 and 1. The left channel is the gain times their sum, 2 * (3 +
    // 1) = 8, and the right the gain times their difference, 2 * (3 - 1) = 4.
    output.decode (&y, 1, scale);
    EXPECT_DOUBLE_EQ (y.left, 8.0);
    EXPECT_DOUBLE_EQ (y.right, 4.0);

    output.riaaDecodeMode = PlaybackOutput::velocityDecode;
    StereoFrame v { 3e-5, 1e-5 };
    output.decode (&v, 1, scale);
    EXPECT_TRUE (std::isfinite (v.left));
}

TEST (PlaybackOutput, AtFortyFiveDegreesTheMatrixPassesMidAndSide)
{
    PickupFilterBank bank; // resonances are identities until designed
    // With four equal terms each sum is sqrt(2) and each difference 0, so the matrix's final
    // factor of 1/sqrt(2) returns every channel to itself, up to rounding.
    bank.crosstalk = { M_SQRT1_2, M_SQRT1_2, M_SQRT1_2, M_SQRT1_2 };
    StereoFrame y { 0.5, -0.25 };
    const bool plain = false;
    PlaybackOutput::equalise (bank, &y, &plain, 1);
    EXPECT_NEAR (y.left, 0.5, 1e-15);
    EXPECT_NEAR (y.right, -0.25, 1e-15);
}

TEST (PlaybackOutput, EachChannelRunsThroughItsOwnResonancesWhateverTheirCounts)
{
    // Hifi has five sections on the left and four on the right; frames marked plain pass.
    for (const int type : { 2, 3, 4 })
    {
        PickupFilterBank bank;
        bank.sampleRate = 96000.0;
        bank.seed = 77;
        bank.requestedPickup = type;
        bank.update();
        // Copies taken after update and before the first equalise start from the same coefficients
        // and state as the bank. They live across the three blocks, so state carried from block to
        // block is checked too.
        auto mid = bank.resonanceL, side = bank.resonanceR;
        const auto& m = bank.crosstalk;
        bool plain[20] {};
        plain[3] = true;
        for (int block = 0; block < 3; ++block)
        {
            StereoFrame frames[20];
            for (int i = 0; i < 20; ++i)
                frames[i] = { std::sin (0.3 * (i + 20 * block)), 0.25 * std::cos (0.7 * (i + 20 * block)) };
            const auto expected = [&] (StereoFrame x)
            {
                // Each call advances both copies, so it may run for unmarked frames only. The
                // comparison is exact, so the order of these operations matters.
                const double a = mid.process (x.left), b = side.process (x.right);
                return StereoFrame { (a * (m.sin1 + m.cos1) + b * (m.sin2 - m.cos2)) * M_SQRT1_2,
                                     (b * (m.sin2 + m.cos2) + a * (m.sin1 - m.cos1)) * M_SQRT1_2 };
            };
            StereoFrame wanted[20];
            for (int i = 0; i < 20; ++i)
                wanted[i] = plain[i] ? frames[i] : expected (frames[i]);
            PlaybackOutput::equalise (bank, frames, plain, 20);
            for (int i = 0; i < 20; ++i)
            {
                EXPECT_EQ (frames[i].left, wanted[i].left) << type << " " << i;
                EXPECT_EQ (frames[i].right, wanted[i].right) << type << " " << i;
            }
        }
    }
}
