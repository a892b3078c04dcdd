#pragma once

#include <juce_graphics/juce_graphics.h>

// Thresholds (ascending, in the meter's unit) and colours that colour a lathe meter's
// value: the low colour below z0, blending into the mid colour up to z1, the mid colour
// up to z3, blending into the high colour up to z4, the high colour above. z2 is carried
// with the record but no meter reads it.
struct MeterZone
{
    float z0, z1, z2, z3, z4;
    juce::Colour colourLow, colourMid, colourHigh;

    juce::Colour colourOf (float v) const;
};
