#pragma once

#include "engine/dsp/BiquadCoefficients.h"

// Mono direct form I section; a new section is the identity with zero state.
struct BiquadSection
{
    BiquadState state;
    BiquadCoefficients coefficients;

    double process (double x) noexcept { return state.process (coefficients, x); }
    void clearState() noexcept { state = {}; }
};
