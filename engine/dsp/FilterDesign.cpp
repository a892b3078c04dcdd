/*
 * Designs low-pass biquads from analog sections normalised at 1 rad/s. Poles and zeros are worked
 * out in the analog domain, and bilinearTransform then carries each section over with the factor
 * from bilinearPrewarp. Feedback coefficients come out negated, so a section adds a1 and a2 times
 * its past outputs.
 */
#include "engine/dsp/FilterDesign.h"

#include <cmath>
#include <complex>
#include <stdexcept>

double bilinearPrewarp (double fcNorm)
{
    // A corner at a quarter of the rate gives K = 1; K falls to 0 towards half the rate, and
    // higher corners keep that limit.
    return 2.0 * M_PI * fcNorm < M_PI ? 1.0 / std::tan (M_PI * fcNorm) : 0.0;
}

BiquadCoefficients bilinearTransform (const AnalogSection& s, double k)
{
    BiquadCoefficients c;
    if (k == 0.0)
    {
        // The general formulas leave a double pole at z = -1 cancelled by a double zero,
        // which direct form I only cancels up to rounding; the exact result is a gain.
        c.b0 = s.n0 / s.d0;
        return c;
    }
    // s becomes K (1 - 1/z) / (1 + 1/z); dividing by t makes the leading denominator coefficient
    // 1.
    const double kk = k * k;
    const double t = s.d2 * kk + s.d1 * k + s.d0;
    c.b0 = (s.n0 + s.n2 * kk + s.n1 * k) / t;
    c.b1 = 2.0 * (s.n0 - s.n2 * kk) / t;
    c.b2 = (s.n2 * kk - s.n1 * k + s.n0) / t;
    c.a1 = -2.0 * (s.d0 - s.d2 * kk) / t;
    c.a2 = -(s.d2 * kk - s.d1 * k + s.d0) / t;
    return c;
}

AnalogSections designChebyshev2Prototype (int n)
{
    if (n < 0)
        throw std::length_error ("negative section count");

    const int order = 2 * n;
    // 60 dB is a power ratio of 1e6, which the response 1 / (1 + 1/epsilon^2) reaches at the
    // stopband edge.
    const double inverseEpsilon = std::sqrt (1.0e6 - 1.0);
    const double mu = std::asinh (inverseEpsilon) / order;
    // Ratio of the stopband edge to the -3 dB corner; the sections below are scaled by it to put
    // that corner at 1 rad/s.
    const double beta = std::cosh (std::acosh (inverseEpsilon) / order);

    AnalogSections sections;
    sections.reserve (static_cast<std::size_t> (n));
    for (int k = 1; k <= n; ++k)
    {
        // The angles stay below pi/2 (pi/8 and 3 pi/8 for n = 2), so cos (theta) is never 0 and
        // each section takes one conjugate pole pair.
        const double theta = (2 * k - 1) * M_PI / (2.0 * order);
        const std::complex<double> typeOnePole (-std::sinh (mu) * std::sin (theta), std::cosh (mu) * std::cos (theta));
        const auto pole = 1.0 / typeOnePole;
        const double zeroFrequency = 1.0 / std::cos (theta);
        const double poleSquared = std::norm (pole);
        sections.push_back ({ 1.0 / (zeroFrequency * zeroFrequency * beta * beta), 0.0, 1.0,
                              1.0 / (poleSquared * beta * beta), -2.0 * pole.real() / (poleSquared * beta), 1.0 });
    }
    return sections;
}

void designDigitalCascade (const AnalogSections& prototype, StereoBiquadCascade& cascade,
                           AnalogSections& analogOutput, double fcNorm, double fs)
{
    const double k = bilinearPrewarp (fcNorm);
    cascade.resizeKeepingState (static_cast<int> (prototype.size()));
    for (std::size_t i = 0; i < prototype.size(); ++i)
        cascade.sections[i].coefficients = bilinearTransform (prototype[i], k);

    const double omegaC = 2.0 * M_PI * fcNorm * fs;
    analogOutput = prototype;
    for (auto& s : analogOutput)
    {
        s.n2 /= omegaC * omegaC;
        s.d2 /= omegaC * omegaC;
        s.n1 /= omegaC;
        s.d1 /= omegaC;
    }
}

void designChebyshev1LowPass (BiquadCascade& cascade, double fcNorm)
{
    const int n = cascade.getNumSections();
    if (n == 0)
        return;

    // The constant is 1 / sqrt (10^(0.05 / 10) - 1), the inverse ripple factor for 0.05 dB.
    const double mu = std::asinh (9.293000365274168) / (2.0 * n);
    const double k = bilinearPrewarp (fcNorm);
    for (int i = 1; i <= n; ++i)
    {
        const double theta = (2 * i - 1) * M_PI / (4.0 * n);
        const double poleSquared = std::pow (std::cos (theta) * std::cosh (mu), 2.0)
                                   + std::pow (std::sin (theta) * std::sinh (mu), 2.0);
        // Equal constant terms give each section a DC gain of 1, so the passband ripple lies above
        // unity.
        const AnalogSection section { 0.0, 0.0, poleSquared, 1.0, 2.0 * std::sinh (mu) * std::sin (theta), poleSquared };
        cascade.sections[static_cast<std::size_t> (i - 1)].coefficients = bilinearTransform (section, k);
    }
}
