#pragma once

#include <cstdint>

#include "engine/dsp/BiquadSection.h"
#include "engine/defects/DefectRandom.h"

// Loud ticks as from a scratch: each scratch recurs once per revolution a few times
// before the next one is drawn. One generator per channel.
class ClickGenerator
{
public:
    // Sets the rate and the shaper's initial 4 kHz design.
    void prepare (double fs);

    double process();

    // Samples per revolution, rounded: the spacing of a scratch's repeats.
    std::int32_t revolutionSamples() const;

    double sampleRate = 0.0;
    double rpm = 33.333333333333336;
    int pickupType = 2;
    double amount = 0.1;
    double spread = 1.0;

    std::int32_t countdown = 0;
    std::int32_t repeats = 0;

private:
    void drawScratch();
    double drawImpulse();

    DefectRandom state;
    BiquadSection shaper;
};
