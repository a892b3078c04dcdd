/*
 * Checks filter designs by evaluating their frequency response, or their raw coefficients, instead
 * of running samples through them. Frequencies are fractions of the sample rate, so 0.5 is
 * Nyquist. One test compares gains with known values inside the band, and the others cover the
 * limits, where a corner at or above 0.5 must give an identity, a plain gain or silence.
 */
#include <cmath>
#include <complex>
#include <functional>

#include <gtest/gtest.h>

#include "engine/dsp/BiquadDesigns.h"

using namespace BiquadDesign;

namespace
{
double gainAt (const BiquadCoefficients& c, double fNorm)
{
    return std::abs (Biquad::responseAt (c, fNorm));
}
} // namespace

TEST (BiquadDesigns, GainsAtDcCornerAndNyquist)
{
    const double a = shelfAmplitude (6.0); // A^2 = +6 dB
    struct Case
    {
        const char* name;
        BiquadCoefficients c;
        double fNorm, expected;
    };
    // Shelves and the peak reach a * a, about 1.995 for +6 dB, where they act fully and 1 far from
    // there. The tolerance is absolute because some expected gains are 0.
    const Case cases[] = {
        { "low shelf at DC", lowShelf (0.01, a, 1.0), 0.0, a * a },
        { "low shelf at Nyquist", lowShelf (0.01, a, 1.0), 0.5, 1.0 },
        { "high shelf at DC", highShelf (0.01, a, 1.4), 0.0, 1.0 },
        { "high shelf at Nyquist", highShelf (0.01, a, 1.4), 0.5, a * a },
        { "peak at its centre", peak (0.05, a, 2.0), 0.05, a * a },
        { "peak at DC", peak (0.05, a, 2.0), 0.0, 1.0 },
        { "high-pass at its corner", highPass (0.01, std::sqrt (0.5)), 0.01, std::sqrt (0.5) },
        { "high-pass at DC", highPass (0.01, std::sqrt (0.5)), 0.0, 0.0 },
        { "Butterworth low-pass at its corner", butterworthLowPass (0.1), 0.1, std::sqrt (0.5) },
        { "shaping low-pass at DC", shapingLowPass (0.02), 0.0, 1.0 },
        { "shaping low-pass at Nyquist", shapingLowPass (0.02), 0.5, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (gainAt (c.c, c.fNorm), c.expected, 1e-12) << c.name;
}

TEST (BiquadDesigns, CornersAtOrAboveHalfTheRate)
{
    const double a = shelfAmplitude (-12.0);
    EXPECT_TRUE (highShelf (0.5, a, 1.0).isIdentity());
    EXPECT_TRUE (butterworthLowPass (0.7).isIdentity());
    EXPECT_TRUE (shapingLowPass (0.5).isIdentity());
    // A resonance beyond the band leaves the band alone (it would otherwise silence it).
    EXPECT_TRUE (peak (0.6, a, 2.0).isIdentity());

    // With its corner at Nyquist the whole band lies below the shelf, leaving a plain gain of a *
    // a, about 0.251 for -12 dB.
    const auto shelf = lowShelf (0.5, a, 1.0);
    EXPECT_EQ (shelf.b0, a * a);
    EXPECT_EQ (shelf.b1 + shelf.b2 + shelf.a1 + shelf.a2, 0.0);

    const auto hp = highPass (0.5, 1.0);
    EXPECT_EQ (hp.b0 + hp.b1 + hp.b2 + hp.a1 + hp.a2, 0.0);
}

TEST (BiquadDesigns, FirstOrderLowPassCornerAndIdentity)
{
    FirstOrderLowPass p;
    p.design (0.1);
    // This is z^-1 on the unit circle, hence the negative angle. At DC it becomes 1, which gives
    // the shorter expression below.
    const auto z = std::polar (1.0, -2.0 * M_PI * 0.1);
    EXPECT_NEAR (std::abs ((p.b0 + p.b1 * z) / (1.0 - p.c * z)), std::sqrt (0.5), 1e-12);
    EXPECT_NEAR ((p.b0 + p.b1) / (1.0 - p.c), 1.0, 1e-12);

    p.design (0.5);
    EXPECT_EQ (p.b0, 1.0);
    EXPECT_EQ (p.b1, 0.0);
    EXPECT_EQ (p.c, 0.0);
}
