#pragma once

#include "engine/dsp/BiquadDesigns.h"

// History of one channel of a first-order section whose coefficients live elsewhere, so
// that one history can run through several coefficient sets.
struct FirstOrderState
{
    double x1 = 0.0, y1 = 0.0;

    double process (const FirstOrderCoefficients& c, double x) noexcept
    {
        y1 = c.b0 * x + c.b1 * x1 + c.a1 * y1;
        x1 = x;
        return y1;
    }
};

// Instant attack, filtered release: follows any rise at once and falls through the release
// section.
struct ReleaseHold
{
    double held = 0.0, previous = 0.0;

    double process (const FirstOrderCoefficients& release, double x) noexcept
    {
        held = held < x ? x : release.b0 * x + release.b1 * previous + release.a1 * held;
        previous = x;
        return held;
    }
};
