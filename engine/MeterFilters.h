#pragma once

#include "engine/BiquadCoefficients.h"

#include <cmath>

// Small smoothing filters of the lathe's meters. Frequencies are normalised (Hz over the
// sample rate); every design is the pass-through at or above half the sample rate.
struct FirstOrderCoefficients
{
    double b0 = 1.0, b1 = 0.0, a1 = 0.0; // y = b0 x + b1 x1 + a1 y1

    // Bilinear first-order low-pass.
    static FirstOrderCoefficients lowPass (double fNorm)
    {
        if (fNorm >= 0.5)
            return {};
        const double t = std::tan (M_PI * fNorm);
        return { t / (1.0 + t), t / (1.0 + t), (1.0 - t) / (1.0 + t) };
    }

    // The first-order low-pass that smooths like a moving average of n samples.
    static FirstOrderCoefficients movingAverageEquivalent (double n)
    {
        return lowPass (0.442947 / std::sqrt (n * n - 1.0));
    }

    // The complementary high-pass (1 - H) of this low-pass.
    FirstOrderCoefficients complement() const { return { 1.0 - b0, -b1 - a1, a1 }; }

    FirstOrderCoefficients scaled (double gain) const { return { b0 * gain, b1 * gain, a1 }; }
};

// A first-order section on one value with its own history.
struct FirstOrderFilter
{
    FirstOrderCoefficients c;
    double x1 = 0.0, y = 0.0;

    double process (double x) noexcept
    {
        y = c.b0 * x + c.b1 * x1 + c.a1 * y;
        x1 = x;
        return y;
    }
};

// Second-order low-pass at fNorm with quality q (0.5: critically damped).
inline BiquadCoefficients secondOrderLowPass (double fNorm, double q)
{
    BiquadCoefficients c;
    if (fNorm >= 0.5)
        return c;
    const double k = 1.0 / std::tan (M_PI * fNorm);
    const double d = k * k + k / q + 1.0;
    c.b0 = c.b2 = 1.0 / d;
    c.b1 = 2.0 / d;
    c.a1 = 2.0 * (k * k - 1.0) / d;
    c.a2 = -(k * k - k / q + 1.0) / d;
    return c;
}
