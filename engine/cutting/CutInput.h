#pragma once

#include "engine/dsp/StereoBiquadSection.h"
#include "engine/dsp/StereoFrame.h"

#include <cmath>

// The lathe's input: a 10 Hz high-pass against DC, then RIAA pre-emphasis and the scale
// from audio units to metres of groove excursion.
class CutInput
{
public:
    void prepare (double fs);
    void clearState() noexcept;

    // Removes DC from n frames in place.
    void highPass (StereoFrame* frames, int n) noexcept;

    // Removes DC from n frames in place and writes drive = the pre-emphasised result times
    // the excursion scale.
    void process (StereoFrame* frames, StereoFrame* drive, int n) noexcept;

    double excursionScale = 0.07 / (2.0 * M_PI * 1000.0); // m per unit

    StereoBiquadSection dcHighPass, riaaPreEmphasis;
};
