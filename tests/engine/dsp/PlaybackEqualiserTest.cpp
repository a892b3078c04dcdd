/*
 * Checks the designs of single-biquad playback curves and of the three-section A-weighting cascade
 * by evaluating their digital responses, mostly without running audio. Expected values come from
 * fixed decibel figures, from an analog formula, or from pairing an encode type with its decode
 * type. Types 0 to 3 are tested as two inverse pairs, 4 to 7 as curves varied by seed and spread,
 * and numbers outside 0 to 8 as the identity. Redesigning a section must replace its coefficients
 * yet leave its filter state alone.
 */
#include "engine/dsp/AWeighting.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "tests/engine/dsp/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

using filtertest::decibels;

namespace
{
// responseAt takes the frequency as a fraction of the sample rate, so 1000 Hz at 48000 Hz is
// passed as 1/48.
double gainDb (const BiquadCoefficients& c, double f, double fs) { return decibels (Biquad::responseAt (c, f / fs)); }

// The analog RIAA playback curve (3180, 318, 75 us) relative to 1 kHz.
double analogRiaaDecodeDb (double f)
{
    // Magnitude of one zero (318 us) over two poles (3180 and 75 us) at s = j 2 pi f. Dividing by
    // the value at 1 kHz below makes any constant gain drop out.
    const auto h = [] (double freq)
    {
        const std::complex<double> s (0.0, 2.0 * M_PI * freq);
        return std::abs ((1.0 + 3.18e-4 * s) / ((1.0 + 3.18e-3 * s) * (1.0 + 7.5e-5 * s)));
    };
    return 20.0 * std::log10 (h (f) / h (1000.0));
}
} // namespace

TEST (PlaybackEq, GoldenValuesOfTheVelocityCurvesAt96k)
{
    const double fs = 96000.0;
    const auto decode = playbackEqCoefficients (1, 0, fs, 0.0);
    const auto encode = playbackEqCoefficients (0, 0, fs, 0.0);
    struct Case { double f, decodeDb, tolerance; };
    // The 1 kHz row is far tighter than the others because the curves are normalised there,
    // whereas the other two figures are rounded to three decimals.
    for (const Case c : { Case { 20.0, 19.270, 5e-4 }, Case { 20000.0, -20.021, 5e-4 }, Case { 1000.0, 0.0, 1e-12 } })
    {
        EXPECT_NEAR (gainDb (decode, c.f, fs), c.decodeDb, c.tolerance) << c.f;
        // Encode is the inverse of decode, so the same figure is expected with its sign turned:
        // -19.270 dB at 20 Hz.
        EXPECT_NEAR (gainDb (encode, c.f, fs), -c.decodeDb, c.tolerance) << c.f;
    }
}

TEST (PlaybackEq, EncodeAndDecodePairsAreInverse)
{
    for (const double fs : { 44100.0, 96000.0 })
        // The placement pair has a pole at 3 Hz, close to z = 1, so it is flat only to 1e-9.
        for (const auto& [encodeType, decodeType, tolerance] : { std::tuple { 0, 1, 1e-11 }, std::tuple { 2, 3, 1e-9 } })
        {
            const auto encode = playbackEqCoefficients (encodeType, 0, fs, 0.0);
            const auto decode = playbackEqCoefficients (decodeType, 0, fs, 0.0);
            // Steps of 10 percent spread the points evenly over the octaves, from 5 Hz to just
            // below Nyquist.
            for (double f = 5.0; f < fs / 2; f *= 1.1)
            {
                // The complex product is compared with 1, so the phases must cancel as well as the
                // magnitudes.
                const auto product = Biquad::responseAt (encode, f / fs) * Biquad::responseAt (decode, f / fs);
                EXPECT_NEAR (std::abs (product - 1.0), 0.0, tolerance) << fs << " " << encodeType << " " << f;
            }
        }
}

TEST (PlaybackEq, EveryTypeHasUnitGainAt1k)
{
    // Type 8 is covered here too. The non-zero seed and spread make sure that a varied curve is
    // still normalised after its variation.
    for (int type = 0; type <= 8; ++type)
        EXPECT_NEAR (gainDb (playbackEqCoefficients (type, 1234, 48000.0, 0.01), 1000.0, 48000.0), 0.0, 1e-12) << type;
}

TEST (PlaybackEq, DecodeAgainstTheAnalogRiaaCurve)
{
    const double fs = 96000.0;
    const auto decode = playbackEqCoefficients (1, 0, fs, 0.0);
    double worst = 0.0, worstAt = 0.0;
    for (int i = 0; i <= 480; ++i)
    {
        // 481 points evenly spaced on a log axis from 20 Hz to 20 kHz; i = 240 gives 20 * sqrt
        // (1000), about 632 Hz.
        const double f = 20.0 * std::pow (1000.0, i / 480.0);
        const double deviation = gainDb (decode, f, fs) - analogRiaaDecodeDb (f);
        // Sizes are compared without sign but the signed deviation is stored, so the check below
        // also proves that the curve falls short at the top rather than overshooting.
        if (std::abs (deviation) > std::abs (worst))
            worst = deviation, worstAt = f;
    }
    // The pre-warping at 2122 Hz and the zero at 0.49 fs pull the top octave down; the
    // largest deviation is at the top of the band.
    EXPECT_NEAR (worst, -0.40, 0.01);
    EXPECT_NEAR (worstAt, 20000.0, 1.0);
    EXPECT_LT (std::abs (gainDb (decode, 1000.0, fs) - analogRiaaDecodeDb (1000.0)), 1e-12);
    EXPECT_LT (std::abs (gainDb (decode, 100.0, fs) - analogRiaaDecodeDb (100.0)), 0.01);
}

TEST (PlaybackEq, OtherTypesAreExactlyTheIdentity)
{
    // -1 and 9 lie directly outside the range 0 to 8 of designed types, so they pin both of its
    // ends.
    for (const int type : { -1, 9, 100 })
    {
        BiquadSection section;
        // A non-zero state value shows whether the design call touches the state; it is cleared
        // before samples are run through.
        section.state.y1 = 0.5;
        designPlaybackEq (section, type, 7, 48000.0, 0.01);
        EXPECT_TRUE (section.coefficients.isIdentity()) << type;
        EXPECT_EQ (section.state.y1, 0.5);
        section.clearState();
        EXPECT_EQ (section.process (0.75), 0.75);
        EXPECT_EQ (section.process (-0.25), -0.25);
    }
}

TEST (PlaybackEq, VariedTypesRepeatPerSeedAndStayNearNominal)
{
    const double fs = 48000.0;
    for (int type = 4; type <= 7; ++type)
    {
        SCOPED_TRACE (type);
        const auto a = playbackEqCoefficients (type, 42, fs, 0.01);
        const auto b = playbackEqCoefficients (type, 42, fs, 0.01);
        const auto other = playbackEqCoefficients (type, 43, fs, 0.01);
        const auto nominal = playbackEqCoefficients (type, 42, fs, 0.0);
        // Equal seeds must give exactly equal coefficients, hence no tolerance; seed 43 must move
        // a1.
        EXPECT_EQ (a.b0, b.b0);
        EXPECT_EQ (a.a1, b.a1);
        EXPECT_NE (a.a1, other.a1);
        for (const double f : { 50.0, 500.0, 2000.0, 10000.0 })
        {
            const double deviation = std::abs (gainDb (a, f, fs) - gainDb (nominal, f, fs));
            // The lower bound proves that a spread of 0.01 really changes the curve at each
            // frequency, the upper one that it stays within 0.2 dB of nominal.
            EXPECT_GT (deviation, 1e-5) << f;
            EXPECT_LT (deviation, 0.2) << f;
        }
    }
    // Spread 0 is the nominal curve whatever the seed; type 4 then equals type 0 without its
    // pole near Nyquist, so the two agree at low frequencies.
    const auto nominal4 = playbackEqCoefficients (4, 1, fs, 0.0);
    EXPECT_EQ (nominal4.b1, playbackEqCoefficients (4, 99, fs, 0.0).b1);
    EXPECT_NEAR (gainDb (nominal4, 100.0, fs), gainDb (playbackEqCoefficients (0, 0, fs, 0.0), 100.0, fs), 0.01);
}

TEST (RiaaFilter, PlacementPairCancelsAndStateIsKept)
{
    for (const double fs : { 44100.0, 192000.0 })
    {
        StereoBiquadSection encode, decode;
        // Marks the state before the design, so that a design that reset it would be noticed.
        encode.left.x1 = 0.125;
        designRiaaFilter (encode, 2, fs);
        designRiaaFilter (decode, 3, fs);
        EXPECT_EQ (encode.left.x1, 0.125);
        for (double f = 10.0; f < fs / 2; f *= 1.3)
        {
            const auto product = Biquad::responseAt (encode.coefficients, f / fs) * Biquad::responseAt (decode.coefficients, f / fs);
            EXPECT_NEAR (std::abs (product - 1.0), 0.0, 1e-9) << f;
        }
        EXPECT_NEAR (gainDb (encode.coefficients, 1000.0, fs), 0.0, 1e-12);
        EXPECT_NEAR (gainDb (decode.coefficients, 1000.0, fs), 0.0, 1e-12);
        // The stereo design must give the same b1 as the playback curve of the same type at seed 0
        // and spread 0, bit for bit.
        EXPECT_EQ (encode.coefficients.b1, playbackEqCoefficients (2, 0, fs, 0.0).b1);
    }
    StereoBiquadSection identity;
    designRiaaFilter (identity, 9, 48000.0);
    EXPECT_TRUE (identity.coefficients.isIdentity());
}

TEST (AWeighting, GoldenValuesAt96k)
{
    StereoBiquadCascade cascade;
    designAWeighting (cascade, 96000.0);
    // The cascade starts without a section count, so the design has to set it to three. The
    // assertion ends the test here if it doesn't.
    ASSERT_EQ (cascade.getNumSections(), 3);
    struct Case { double f, db, tolerance; };
    // The cascade is not normalised to 0 dB at 1 kHz: the expected gain there is -0.174 dB.
    for (const Case c : { Case { 1000.0, -0.174, 1e-3 }, Case { 100.0, -19.921, 1e-3 }, Case { 10000.0, -2.361, 1e-3 } })
        EXPECT_NEAR (decibels (filtertest::digitalResponse (cascade, c.f / 96000.0)), c.db, c.tolerance) << c.f;
}

TEST (AWeighting, RedesignKeepsState)
{
    // With three sections already present, the design must fill them in place: recreating them
    // would lose the value set in the last one.
    StereoBiquadCascade cascade (3);
    cascade.sections[2].right.y2 = -0.5;
    designAWeighting (cascade, 44100.0);
    EXPECT_EQ (cascade.sections[2].right.y2, -0.5);
    EXPECT_FALSE (cascade.sections[2].coefficients.isIdentity());
}
