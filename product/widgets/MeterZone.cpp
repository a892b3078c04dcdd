/*
 * Picks a meter value's colour by testing rising thresholds in turn, with a linear blend inside
 * two bands.
 */
#include "product/widgets/MeterZone.h"

juce::Colour MeterZone::colourOf (float v) const
{
    if (v < z0)
        return colourLow;
    // Equal thresholds leave this band empty, so the division never sees a zero width. Halfway
    // between z0 and z1 the colours mix equally.
    if (v < z1)
        return colourLow.interpolatedWith (colourMid, (v - z0) / (z1 - z0));
    if (v <= z3)
        return colourMid;
    if (v <= z4)
        return colourMid.interpolatedWith (colourHigh, (v - z3) / (z4 - z3));
    return colourHigh;
}
