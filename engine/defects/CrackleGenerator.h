#pragma once

#include <cstdint>

#include "engine/dsp/BiquadSection.h"
#include "engine/defects/DefectRandom.h"

// Surface crackle: many faint ticks at random intervals whose rate follows the groove
// speed and width. One generator per channel.
class CrackleGenerator
{
public:
    // What one crackle event draws.
    struct Event
    {
        std::int32_t countdown = 0; // samples until the next event
        int levelClass = 0;         // 0 faint, 1 medium, 2 loud
        double impulse = 0.0;       // scaled impulse fed to the shaper
    };

    // Sets the rate and the shaper's initial 15 kHz design; amount is kept.
    void prepare (double fs);

    // One output sample for the groove's half-width (its magnitude is used) and radius (m).
    double process (double halfWidth, double radius);

    // Draws the next event: waiting time, length, shaper corner and level.
    Event drawEvent (double halfWidth, double radius);

    // The event density d of a groove of this half-width.
    double density (double halfWidth) const;
    // Mean events per second at this half-width and radius.
    double eventRate (double halfWidth, double radius) const;

    double sampleRate = 0.0;
    double rpm = 33.333333333333336;
    int pickupType = 2;
    double amount = 0.1;

private:
    double gaussian();

    std::int32_t countdown = 0;
    DefectRandom clickState;
    double cachedGauss = 0.0;
    bool hasCachedGauss = false;
    DefectRandom gaussState;
    BiquadSection shaper;
};
