/*
 * Checks the stylus treble-loss filter, a third-order recursion whose coefficients depend on
 * pickup type, speed and radius. Most tests design a filter through one helper and then read its
 * magnitude response straight from the coefficients, comparing it with corners and limits known in
 * advance. The last two run samples instead, to show that state survives a redesign and that both
 * channels follow the plain difference equation. The inputs must be set before design, which
 * derives the coefficients from them.
 */
#include <cmath>
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/dsp/BiquadDesigns.h"
#include "engine/playback/StylusFilter.h"

namespace
{
constexpr double fs = 96000.0;

StylusFilter designed (int pickupType, double rpm, double radius)
{
    StylusFilter filter;
    filter.pickupType = pickupType;
    filter.rpm = rpm;
    filter.radius = radius;
    filter.sampleRate = fs;
    filter.design();
    return filter;
}

double magnitudeAt (const StylusFilter& f, double hz)
{
    // Both polynomials are evaluated by Horner's rule in z, one sample of delay. The feedback
    // terms are subtracted here because the recursion adds them.
    const auto z = std::polar (1.0, -2.0 * M_PI * hz / fs);
    const auto num = f.b0 + z * (f.b1 + z * (f.b2 + z * f.b3));
    const auto den = 1.0 - z * (f.a1 + z * (f.a2 + z * f.a3));
    return std::abs (num / den);
}

double firstOrderMagnitude (double corner, double hz)
{
    // The designs take the corner as a fraction of the sample rate, so 18 kHz is passed as 0.1875.
    FirstOrderLowPass p;
    p.design (corner / fs);
    const auto z = std::polar (1.0, -2.0 * M_PI * hz / fs);
    return std::abs ((p.b0 + p.b1 * z) / (1.0 - p.c * z));
}

double butterworthMagnitude (double corner, double hz)
{
    return std::abs (Biquad::responseAt (BiquadDesign::butterworthLowPass (corner / fs), hz / fs));
}
} // namespace

TEST (StylusFilter, MidfiCornersAt33rpmAndTheKneeRadius)
{
    // At this radius, 11.96 cm, the power law used below the knee and the straight line used above
    // it meet at 18 kHz. The second corner lies 1.3 times higher, at 23.4 kHz. Each section is
    // down by sqrt(0.5) at its own corner, which leaves the other section's magnitude as the
    // second factor.
    const auto filter = designed (4, 33.333333333333336, 0.11960516824252961);
    EXPECT_NEAR (filter.midfiCorner(), 18000.0, 1e-6);
    // A first-order corner at 18 kHz times a Butterworth corner at 23.4 kHz.
    EXPECT_NEAR (magnitudeAt (filter, 18000.0), std::sqrt (0.5) * butterworthMagnitude (23400.0, 18000.0), 1e-12);
    EXPECT_NEAR (magnitudeAt (filter, 23400.0), firstOrderMagnitude (18000.0, 23400.0) * std::sqrt (0.5), 1e-12);
    EXPECT_NEAR (magnitudeAt (filter, 0.0), 1.0, 1e-12);
}

TEST (StylusFilter, MidfiCornerFollowsGrooveSpeedWithoutUpperClamp)
{
    struct Case
    {
        double rpm, radius, expected;
    };
    // Radii count in centimetres at 33 1/3 rpm, and other speeds scale them. The first case is on
    // the power law, about 7.7 kHz at 6 cm; the second ends the line's defining span, 18 + 11 kHz
    // at 13.2 cm. In the third, 14.6 cm at 78 rpm counts as 34.16 cm, which the line extends to
    // about 215 kHz.
    const Case cases[] = {
        { 33.333333333333336, 0.06, 852.546 * std::pow (6.0, 1.229) },
        { 33.333333333333336, 0.132, 29000.0 },
        { 78.0, 0.146, 18000.0 + (78.0 / 33.333333333333336 * 14.6 - 11.960516824252961) / (13.2 - 11.960516824252961) * 11000.0 },
    };
    for (const auto& c : cases)
    {
        const auto filter = designed (4, c.rpm, c.radius);
        EXPECT_NEAR (filter.midfiCorner(), c.expected, 1e-6 * c.expected) << c.rpm << " " << c.radius;
        // That last corner is far above half the sample rate, yet the design must still give
        // usable numbers. One NaN or infinity among the coefficients spoils the sum, so a single
        // check covers all seven.
        EXPECT_TRUE (std::isfinite (filter.b0 + filter.b1 + filter.b2 + filter.b3 + filter.a1 + filter.a2 + filter.a3));
    }
}

TEST (StylusFilter, ShelfLosesMoreTrebleTowardsTheCentre)
{
    for (int type : { 2, 3 })
    {
        const auto outer = designed (type, 33.333333333333336, 0.14);
        const auto inner = designed (type, 33.333333333333336, 0.06);
        EXPECT_NEAR (magnitudeAt (inner, 0.0), 1.0, 1e-12) << type;
        // The groove passes more slowly near the centre, so the same frequency has a shorter
        // wavelength there and loses more.
        EXPECT_LT (magnitudeAt (inner, 20000.0), magnitudeAt (outer, 20000.0)) << type;
        EXPECT_LT (magnitudeAt (inner, 20000.0), 1.0) << type;
    }
}

TEST (StylusFilter, FastLargeRadiusGroovesGetTheIdentityNotNaN)
{
    // At 78 rpm on the outer radius q falls below 1, where the shelf has no corner.
    for (double radius : { 0.146, 0.15, 0.2 })
    {
        const auto filter = designed (2, 78.0, radius);
        // Exact comparison also rejects NaN, which equals nothing.
        EXPECT_EQ (filter.b0, 1.0) << radius;
        for (double c : { filter.b1, filter.b2, filter.b3, filter.a1, filter.a2, filter.a3 })
            EXPECT_EQ (c, 0.0) << radius;
    }
}

TEST (StylusFilter, RedesignKeepsTheState)
{
    auto filter = designed (4, 33.333333333333336, 0.1);
    StereoFrame frame { 1.0, -1.0 };
    const bool skip = false;
    filter.process (&frame, &skip, 1);
    filter.radius = 0.09;
    filter.design();
    // With zero input, any output must come from the history left by the first frame. Opposite
    // inputs through shared coefficients must also stay exact opposites.
    StereoFrame silence;
    filter.process (&silence, &skip, 1);
    EXPECT_NE (silence.left, 0.0);
    EXPECT_EQ (silence.left, -silence.right);
}

// The difference equation over one channel's whole sequence x (zero before it), in the order
// the filter adds its terms.
std::vector<double> filtered (const StylusFilter& f, const std::vector<double>& x)
{
    std::vector<double> y (x.size());
    // The index is unsigned, so the test comes before the subtraction: at i = 1 and back = 2 it
    // yields 0 rather than wrapping round.
    const auto at = [] (const std::vector<double>& v, std::size_t i, std::size_t back) { return i >= back ? v[i - back] : 0.0; };
    for (std::size_t i = 0; i < x.size(); ++i)
        y[i] = f.b0 * x[i] + f.b1 * at (x, i, 1) + f.b2 * at (x, i, 2) + f.b3 * at (x, i, 3) + f.a1 * at (y, i, 1)
               + f.a2 * at (y, i, 2) + f.a3 * at (y, i, 3);
    return y;
}

TEST (StylusFilter, BothChannelsInLanesGiveBitForBitTheirDifferenceEquationsAndSkippedFramesStayAlone)
{
    for (int type : { 2, 4 })
    {
        auto filter = designed (type, 33.333333333333336, 0.07);
        std::vector<StereoFrame> expected (300), actual (300);
        std::vector<double> left, right;
        bool skip[300] {};
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            expected[i] = actual[i] = { std::sin (0.3 * (double) i), 0.5 * std::cos (1.7 * (double) i) };
            skip[i] = i % 7 == 3 || (i >= 100 && i < 110);
            // Only unskipped frames enter the reference sequences, so the frames on either side of
            // a gap count as neighbours. This demands that a skipped frame neither changes nor
            // advances the filter's state.
            if (! skip[i])
            {
                left.push_back (actual[i].left);
                right.push_back (actual[i].right);
            }
        }
        left = filtered (filter, left);
        right = filtered (filter, right);
        for (std::size_t i = 0, k = 0; i < actual.size(); ++i)
            if (! skip[i])
            {
                expected[i] = { left[k], right[k] };
                ++k;
            }
        // Runs of several lengths, as between redesigns.
        const int bounds[] { 0, 1, 57, 200, 300 };
        // The runs are 1, 56, 143 and 100 frames long, and the third contains the ten-frame gap.
        // State must carry over each boundary for the exact match to hold.
        for (std::size_t k = 0; k + 1 < std::size (bounds); ++k)
            filter.process (actual.data() + bounds[k], skip + bounds[k], bounds[k + 1] - bounds[k]);
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_EQ (actual[i].left, expected[i].left) << type << " " << i;
            EXPECT_EQ (actual[i].right, expected[i].right) << type << " " << i;
        }
    }
}
