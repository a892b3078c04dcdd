/*
 * Turns normalised corner frequencies into filter coefficients by closed bilinear-transform
 * formulas. A design first settles the corners at or above half the sample rate, then divides by
 * the leading denominator term so that a0 stays 1. Feedback terms are stored negated, because the
 * filters add them. The designs return plain values, except FirstOrderLowPass::design, which
 * writes into a live filter.
 */
#include "engine/dsp/BiquadDesigns.h"

namespace BiquadDesign
{
namespace
{
// NaN compares false too, so it takes the same branch as a corner beyond the band.
bool isBelowNyquist (double fNorm) { return fNorm < 0.5; }
} // namespace

BiquadCoefficients shapingLowPass (double fNorm)
{
    if (! isBelowNyquist (fNorm))
        return {};
    const double w = 2.0 * M_PI * fNorm;
    const double e = std::cos (w), s = std::sin (w);
    // At fNorm = 0.25, e = 0 and s = 1 give f = 4 and g = 7: b0 = 3/7, a1 = -4/7, a2 = -1/7. The
    // numerator sum and 1 - a1 - a2 are both 12/7, hence unit gain at DC.
    const double f = 4.0 - 2.0 * e, g = 3.0 * s + f;
    BiquadCoefficients c;
    c.b0 = 3.0 * (1.0 - e) / g;
    c.b1 = 2.0 * c.b0;
    c.b2 = c.b0;
    c.a1 = (8.0 * e - 4.0) / g;
    c.a2 = (3.0 * s - f) / g;
    return c;
}

BiquadCoefficients butterworthLowPass (double fNorm)
{
    if (! isBelowNyquist (fNorm))
        return {};
    // fNorm must be above 0: at 0, k is infinite and a1 becomes NaN.
    const double k = 1.0 / std::tan (M_PI * fNorm);
    const double root2 = std::sqrt (2.0);
    const double g = k * k + k * root2 + 1.0;
    BiquadCoefficients c;
    c.b0 = 1.0 / g;
    c.b1 = 2.0 / g;
    c.b2 = 1.0 / g;
    c.a1 = -2.0 * (1.0 - k * k) / g;
    c.a2 = -(k * k - k * root2 + 1.0) / g;
    return c;
}

BiquadCoefficients lowPass (double fNorm, double q)
{
    if (! isBelowNyquist (fNorm))
        return {};
    // With q = 1/sqrt(2) this equals butterworthLowPass; q must not be 0.
    const double k = 1.0 / std::tan (M_PI * fNorm);
    const double d = k * k + k / q + 1.0;
    BiquadCoefficients c;
    c.b0 = 1.0 / d;
    c.b1 = 2.0 / d;
    c.b2 = 1.0 / d;
    c.a1 = 2.0 * (k * k - 1.0) / d;
    c.a2 = -(k * k - k / q + 1.0) / d;
    return c;
}

BiquadCoefficients lowShelf (double fNorm, double a, double alphaDivisor)
{
    BiquadCoefficients c;
    if (! isBelowNyquist (fNorm))
    {
        // The whole band lies on the shelf, whose gain is A^2 because A is the square root of the
        // linear gain.
        c.b0 = a * a;
        return c;
    }
    const double w = 2.0 * M_PI * fNorm, cw = std::cos (w);
    // A negative a would make the root NaN; a = 1 makes numerator and denominator equal, so the
    // section is flat.
    const double beta = 2.0 * std::sqrt (a) * std::sin (w) / alphaDivisor;
    const double a0 = (a + 1.0) + (a - 1.0) * cw + beta;
    c.b0 = a * ((a + 1.0) - (a - 1.0) * cw + beta) / a0;
    c.b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * cw) / a0;
    c.b2 = a * ((a + 1.0) - (a - 1.0) * cw - beta) / a0;
    c.a1 = 2.0 * ((a - 1.0) + (a + 1.0) * cw) / a0;
    c.a2 = -((a + 1.0) + (a - 1.0) * cw - beta) / a0;
    return c;
}

BiquadCoefficients highShelf (double fNorm, double a, double alphaDivisor)
{
    if (! isBelowNyquist (fNorm))
        return {};
    const double w = 2.0 * M_PI * fNorm, cw = std::cos (w);
    const double beta = 2.0 * std::sqrt (a) * std::sin (w) / alphaDivisor;
    // The cosine terms have the opposite sign to lowShelf, which moves the A^2 gain from DC to
    // half the sample rate.
    const double a0 = (a + 1.0) - (a - 1.0) * cw + beta;
    BiquadCoefficients c;
    c.b0 = a * ((a + 1.0) + (a - 1.0) * cw + beta) / a0;
    c.b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw) / a0;
    c.b2 = a * ((a + 1.0) + (a - 1.0) * cw - beta) / a0;
    c.a1 = -2.0 * ((a - 1.0) - (a + 1.0) * cw) / a0;
    c.a2 = -((a + 1.0) - (a - 1.0) * cw - beta) / a0;
    return c;
}

BiquadCoefficients peak (double fNorm, double a, double alphaDivisor)
{
    if (! isBelowNyquist (fNorm))
        return {};
    const double w = 2.0 * M_PI * fNorm, cw = std::cos (w);
    // Multiplying by a above and dividing by it below gives A^2 at the centre, while DC and half
    // the sample rate stay at 1.
    const double alpha = std::sin (w) / alphaDivisor;
    const double a0 = 1.0 + alpha / a;
    BiquadCoefficients c;
    c.b0 = (1.0 + alpha * a) / a0;
    c.b1 = -2.0 * cw / a0;
    c.b2 = (1.0 - alpha * a) / a0;
    c.a1 = 2.0 * cw / a0;
    c.a2 = -(1.0 - alpha / a) / a0;
    return c;
}

BiquadCoefficients highPass (double fNorm, double q)
{
    BiquadCoefficients c;
    if (! isBelowNyquist (fNorm))
    {
        // A default section passes its input through, so b0 must be cleared to get silence.
        c.b0 = 0.0;
        return c;
    }
    const double w = 2.0 * M_PI * fNorm, cw = std::cos (w);
    const double alpha = std::sin (w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    c.b0 = (1.0 + cw) / 2.0 / a0;
    c.b1 = -(1.0 + cw) / a0;
    c.b2 = c.b0;
    c.a1 = 2.0 * cw / a0;
    c.a2 = -(1.0 - alpha) / a0;
    return c;
}
} // namespace BiquadDesign

void FirstOrderLowPass::design (double fNorm)
{
    // Only coefficients are replaced; x1 and y1 carry on, so a running filter can be retuned.
    const auto designed = FirstOrderCoefficients::lowPass (fNorm);
    b0 = designed.b0;
    b1 = designed.b1;
    c = designed.a1;
}

FirstOrderCoefficients FirstOrderCoefficients::lowPass (double fNorm)
{
    if (fNorm >= 0.5)
        return {};
    // At fNorm = 0.25, l = 1 gives b0 = b1 = 0.5 and a1 = 0.
    const double l = std::tan (M_PI * fNorm);
    return { l / (1.0 + l), l / (1.0 + l), (1.0 - l) / (1.0 + l) };
}

FirstOrderCoefficients FirstOrderCoefficients::movingAverageLowPass (double n)
{
    // For n = 10 the corner is 0.442947 / sqrt(99), about 0.0445; n near 1 pushes it past 0.5 and
    // yields the identity.
    return lowPass (0.442947 / std::sqrt (n * n - 1.0));
}
