#pragma once

#include <cmath>

#include "engine/dsp/BiquadCoefficients.h"

// Sections designed directly in the digital domain (stored-sign convention of
// BiquadCoefficients). Frequencies are normalised (Hz over the sample rate). Shelves and
// peaks take their amplitude A = 10^(dB/40) and the divisor k of alpha = sin(w)/k: a
// design given by its Q uses k = 2Q.
namespace BiquadDesign
{
inline double shelfAmplitude (double gainDb) { return std::pow (10.0, gainDb / 40.0); }

// Second-order low-pass with Q = 1/sqrt(3), unit gain at DC; the identity at or above half
// the sample rate. Shapes the crackle, click and wear impulses.
BiquadCoefficients shapingLowPass (double fNorm);

// Second-order Butterworth low-pass; the identity at or above half the sample rate.
BiquadCoefficients butterworthLowPass (double fNorm);

// The constant gain A^2 at or above half the sample rate.
BiquadCoefficients lowShelf (double fNorm, double amplitude, double alphaDivisor);

// The identity at or above half the sample rate.
BiquadCoefficients highShelf (double fNorm, double amplitude, double alphaDivisor);

// The identity at or above half the sample rate: a resonance beyond the band leaves the
// band untouched.
BiquadCoefficients peak (double fNorm, double amplitude, double alphaDivisor);

// All coefficients zero at or above half the sample rate (everything lies below the corner).
BiquadCoefficients highPass (double fNorm, double q);

// Second-order low-pass with the given Q (0.5 = critically damped); the identity at or
// above half the sample rate.
BiquadCoefficients lowPass (double fNorm, double q);

// Multiplies the numerator by a linear gain.
inline BiquadCoefficients withGain (BiquadCoefficients c, double gain)
{
    c.b0 *= gain;
    c.b1 *= gain;
    c.b2 *= gain;
    return c;
}
} // namespace BiquadDesign

// Coefficients of a first-order section y = b0 x + b1 x1 + a1 y1; the default is the identity.
struct FirstOrderCoefficients
{
    double b0 = 1.0, b1 = 0.0, a1 = 0.0;

    // Low-pass by the bilinear transform; the identity at or above half the sample rate.
    static FirstOrderCoefficients lowPass (double fNorm);

    // The low-pass whose step response matches a moving average of n samples (n > 1).
    static FirstOrderCoefficients movingAverageLowPass (double n);

    // 1 minus the given low-pass.
    FirstOrderCoefficients complement() const noexcept { return { 1.0 - b0, -b1 - a1, a1 }; }

    FirstOrderCoefficients scaled (double gain) const noexcept { return { b0 * gain, b1 * gain, a1 }; }
};

// First-order low-pass y = b0 x + b1 x1 + c y1 by the bilinear transform.
struct FirstOrderLowPass
{
    double b0 = 1.0, b1 = 0.0, c = 0.0;
    double x1 = 0.0, y1 = 0.0;

    // The identity at or above half the sample rate; the state is kept.
    void design (double fNorm);

    double process (double x) noexcept
    {
        const double y = b0 * x + b1 * x1 + c * y1;
        x1 = x;
        y1 = y;
        return y;
    }
};
