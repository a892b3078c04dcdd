#pragma once

#include <array>

#include <juce_core/juce_core.h>

#include "engine/HostRateChain.h"
#include "engine/dsp/ResponseGrid.h"

// What the lathe section's display curve depends on besides the preprocessors.
struct ResponseCurveSettings
{
    double grooveWidth = 65.0e-6; // nominal groove width of the preset, m
    double latheGain = 1.0;       // LatheGain as a gain
    double latheWidth = 1.0;      // LatheWidth over 100
    bool variablePitch = true;
};

// The display curve of a full-scale input at 100 frequencies, as 500 values: the
// frequencies (Hz), the lateral excursion (m), the upper and lower groove width (m) and
// the lateral velocity (m/s), 100 each. Variable pitch widens the groove so that its
// lower width never falls below 55 um.
juce::var computeResponseCurve (const HostRateChain& chain, const std::array<double, 100>& frequencies,
                                const ResponseGrid& grid, const ResponseCurveSettings& settings);
