#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/StereoDelayLine.h"

// Three once-per-revolution profiles of lacquer unevenness (two lateral, one vertical),
// one point per 1000 samples, with the delay line and shaping section that smooth them.
class UnevennessProfiles
{
public:
    // Rebuilds the profiles from sampleRate and rpm; called when either changes.
    void prepare();

    int pointsPerRevolution() const { return (int) profiles[0].size(); }

    double sampleRate = 0.0;
    double rpm = 33.333333333333336;
    StereoDelayLine delay;
    std::int32_t halfWindow = 0;
    std::int32_t position = 0;
    std::array<std::vector<double>, 3> profiles;
    BiquadCoefficients shaping;
};
