/*
 * Measures how loud noise comes out of a filter cascade, as one weighted level. build() fills the
 * frequency grid and the weights once and shared() hands out that table; weightedLevel()
 * integrates a cascade's squared response against it. Dividing the result by reference compares a
 * cascade with a flat one.
 */
#include "engine/playback/NoiseWeighting.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/dsp/BiquadDesigns.h"

namespace
{
constexpr double weightingRate = 192000.0;

double squaredResponse (const BiquadCascade& cascade, double fNorm)
{
    // Without sections the product stays 1, a flat response; the reference level relies on this.
    double power = 1.0;
    for (const auto& section : cascade.sections)
        power *= std::norm (Biquad::responseAt (section.coefficients, fNorm));
    return power;
}

NoiseWeighting build()
{
    NoiseWeighting w;
    for (int k = 0; k < NoiseWeighting::count - 1; ++k)
        w.frequencies[(std::size_t) k] = std::exp (k / 30.0 * std::log (1024.0) + std::log (20.0));
    // The point for k = 30, 20 * 1024 Hz, set exactly rather than through exp and log.
    w.frequencies.back() = 20480.0;

    // A +4 dB presence shelf near 1.5 kHz (given by cos w and alpha at 192 kHz) and a
    // rumble high-pass near 60 Hz.
    const double cosW = 0.9987891469499055, alpha = 0.034786778631256676;
    const double shelfW = std::acos (cosW);
    BiquadCascade shape (2);
    // sin w / alpha is twice the shelf's Q, here about 1.414.
    shape.sections[0].coefficients = BiquadDesign::highShelf (shelfW / (2.0 * M_PI), BiquadDesign::shelfAmplitude (4.0), std::sin (shelfW) / alpha);
    auto& rumble = shape.sections[1].coefficients;
    rumble.b0 = rumble.b2 = 0.9987565870569799;
    rumble.b1 = -1.9975131741139598;
    rumble.a1 = 1.99751240059511;
    rumble.a2 = -0.9975139476328096;

    for (std::size_t k = 0; k < w.weights.size(); ++k)
        w.weights[k] = squaredResponse (shape, w.frequencies[k] / weightingRate) / w.frequencies[k];
    // Reads the frequencies and weights, so it must follow both loops.
    w.reference = w.weightedLevel (BiquadCascade(), weightingRate);
    return w;
}
} // namespace

const NoiseWeighting& NoiseWeighting::shared()
{
    static const NoiseWeighting weighting = build();
    return weighting;
}

double NoiseWeighting::weightedLevel (const BiquadCascade& cascade, double fs) const
{
    auto power = [&] (std::size_t k) { return squaredResponse (cascade, std::min (frequencies[k] / fs, 0.5)) * weights[k]; };
    double integral = 0.0;
    for (std::size_t k = 0; k + 1 < frequencies.size(); ++k)
        integral += (power (k) + power (k + 1)) * 0.5 * (frequencies[k + 1] - frequencies[k]);
    return std::sqrt (integral);
}
