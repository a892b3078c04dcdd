#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/StereoFrame.h"

// Two channels through one set of coefficients, each with its own direct form I state.
struct StereoBiquadSection
{
    BiquadState left, right;
    BiquadCoefficients coefficients;

    void process (StereoFrame& frame) noexcept
    {
        frame.left = left.process (coefficients, frame.left);
        frame.right = right.process (coefficients, frame.right);
    }

    void clearState() noexcept { left = right = {}; }
};
