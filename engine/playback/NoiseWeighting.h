#pragma once

#include <array>

#include "engine/dsp/BiquadCascade.h"

// The weighting with which the pickup's resonances are brought to a common noise level:
// third-octave frequencies from 20 Hz, each weighted by 1/f and a fixed presence shelf and
// rumble high-pass, and the level of a flat response under that weighting.
struct NoiseWeighting
{
    static constexpr int count = 31;

    std::array<double, count> frequencies {};
    std::array<double, count> weights {};
    double reference = 0.0;

    // Computed once per process.
    static const NoiseWeighting& shared();

    // sqrt of the trapezoidal integral over the frequencies of |H|^2 times the weights,
    // with H the cascade's response at sample rate fs (frequencies above half the rate are
    // taken at half the rate). Allocates nothing.
    double weightedLevel (const BiquadCascade& cascade, double fs) const;
};
