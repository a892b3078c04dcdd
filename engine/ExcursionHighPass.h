#pragma once

#include "engine/dsp/AnalogSection.h"
#include "engine/dsp/Crossfade.h"
#include "engine/dsp/StereoBiquadCascade.h"

#include <cstdint>

// The preprocessor's excursion high-pass: a stereo IIR cascade (no latency) with its on/off
// crossfade.
class ExcursionHighPass
{
public:
    ExcursionHighPass();

    void prepare (double fs, std::uint32_t fadeLength);

    // Slope 0 "12 dB/Oct", 1 "18 dB/Oct", 2 "24 dB/Oct" (fourth-order Chebyshev type II);
    // the corner is fcNorm times the rate. Filter state is kept. A corner that is not a
    // positive finite number is refused (false, nothing changed).
    bool design (double fcNorm, int slope);

    // count <= maxSubBlockFrames frames in place; a switched-off stage does not advance.
    void process (StereoFrame* x, int count) noexcept;

    void clearState() noexcept;

    StereoBiquadCascade cascade { 1 };
    AnalogSections analog; // the design's analog image (rad/s), for the response display
    double sampleRate = 44100.0;
    Crossfade fade;
};
