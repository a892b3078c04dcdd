/*
 * Prepares FeedbackFilters with a seed and a sample rate, then reads back the coefficients and
 * gains it drew. Helpers multiply section responses into the response of a cascade and compare
 * coefficient sets exactly. The tests cover repeatable seeding, the pass band and gain ranges, the
 * shape and decay of the shelf, and the wrapping of seeds in Random48.
 */
#include "engine/FeedbackFilters.h"
#include "engine/Random48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
// Sections in series multiply, so the product starts from 1; fNorm is the frequency divided by the
// sample rate.
std::complex<double> responseOf (const BiquadCascade& cascade, double fNorm)
{
    std::complex<double> h = 1.0;
    for (const auto& s : cascade.sections)
        h *= Biquad::responseAt (s.coefficients, fNorm);
    return h;
}

// Exact comparison without a tolerance: equal seeds have to give equal bits.
bool sameCoefficients (const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.a1 == b.a1 && a.a2 == b.a2;
}
} // namespace

TEST (FeedbackFilters, SameSeedSameSectionsAndTheChannelsDiffer)
{
    FeedbackFilters a, b;
    a.prepare (42, 192000.0);
    // Preparing with seed 7 first shows that the second prepare leaves nothing over from an
    // earlier draw.
    b.prepare (7, 192000.0);
    b.prepare (42, 192000.0);
    for (std::size_t ch = 0; ch < 2; ++ch)
    {
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_TRUE (sameCoefficients (a.feedbackCascade[ch].sections[i].coefficients, b.feedbackCascade[ch].sections[i].coefficients));
        EXPECT_TRUE (sameCoefficients (a.variedEncode[ch].coefficients, b.variedEncode[ch].coefficients));
        EXPECT_EQ (a.feedbackHighPassA[ch].b0, b.feedbackHighPassA[ch].b0);
        EXPECT_EQ (a.feedbackHighPassB[ch].a1, b.feedbackHighPassB[ch].a1);
    }
    EXPECT_EQ (a.feedbackGainA, b.feedbackGainA);
    EXPECT_EQ (a.feedbackGainLimit, b.feedbackGainLimit);

    EXPECT_FALSE (sameCoefficients (a.feedbackCascade[0].sections[0].coefficients, a.feedbackCascade[1].sections[0].coefficients));
    EXPECT_FALSE (sameCoefficients (a.variedEncode[0].coefficients, a.variedEncode[1].coefficients));
    EXPECT_FALSE (sameCoefficients (a.variedDecode[0].coefficients, a.variedDecode[1].coefficients));
    EXPECT_NE (a.feedbackHighPassA[0].a1, a.feedbackHighPassA[1].a1);

    // The neighbouring seed already has to give a different filter, not just a distant one.
    FeedbackFilters other;
    other.prepare (43, 192000.0);
    EXPECT_FALSE (sameCoefficients (a.feedbackCascade[0].sections[2].coefficients, other.feedbackCascade[0].sections[2].coefficients));
}

TEST (FeedbackFilters, BandPassesTheMiddleAndGainsStayInTheirRanges)
{
    FeedbackFilters f;
    f.prepare (0, 96000.0);
    for (const auto& cascade : f.feedbackCascade)
    {
        EXPECT_NEAR (std::abs (responseOf (cascade, 1000.0 / 96000.0)), 1.0, 0.01);
        EXPECT_LT (std::abs (responseOf (cascade, 0.2 / 96000.0)), 0.01);
        // The upper edge lies near 23 kHz, where the gain has fallen to 0.707, about -3 dB.
        EXPECT_NEAR (std::abs (responseOf (cascade, 23000.0 / 96000.0)), std::sqrt (0.5), 0.03);
    }
    // In linear terms 10 dB is 3.16 and 13 dB is 4.47; the upper end is excluded.
    EXPECT_GE (f.feedbackGainA, std::pow (10.0, 10.0 / 20.0));
    EXPECT_LT (f.feedbackGainA, std::pow (10.0, 13.0 / 20.0));
    EXPECT_GE (f.feedbackGainB, std::pow (10.0, 22.0 / 20.0));
    EXPECT_LT (f.feedbackGainB, std::pow (10.0, 25.0 / 20.0));
}

TEST (FeedbackFilters, ShelfIsTheRiaaCornerPairOneDecibelDown)
{
    FeedbackFilters f;
    const double fs = 192000.0;
    f.prepare (0, fs);
    const auto& c = f.feedbackShelf.coefficients;
    const double db = std::pow (10.0, -1.0 / 20.0);
    // At DC the zero and pole give unity; far above both corners the gain is the corner ratio.
    EXPECT_NEAR (std::abs (Biquad::responseAt (c, 0.0)), db, 1e-12);
    // At 20 kHz the quotient is about 0.1, so the expected gain is near 0.089.
    EXPECT_NEAR (std::abs (Biquad::responseAt (c, 20000.0 / fs)), db * std::abs (std::complex<double> (1.0, 20000.0 / 500.48724242734386) / std::complex<double> (1.0, 20000.0 / 50.04872424273438)), 0.01);
    // No pole on the unit circle: a burst at half the rate dies away.
    StereoBiquadSection s { {}, {}, c };
    double last = 0.0;
    for (int i = 0; i < 200000; ++i)
    {
        // 64 frames of alternating sign, then silence; a pole on the unit circle would keep
        // ringing to the last frame.
        StereoFrame x { i < 64 ? (i % 2 == 0 ? 1.0 : -1.0) : 0.0, 0.0 };
        s.process (x);
        last = x.left;
    }
    EXPECT_LT (std::abs (last), 1e-12);
}

TEST (FeedbackFilters, SeedsAreTakenModuloTheGeneratorRange)
{
    // The range is 2^48, so -1 wraps to 2^48 - 1 and 2^48 + 5 to 5.
    constexpr std::int64_t range = std::int64_t { 1 } << 48;
    Random48 negative (-1), wrapped (range - 1), beyond (range + 5), five (5);
    EXPECT_EQ (negative.next(), wrapped.next());
    EXPECT_EQ (beyond.next(), five.next());
}
