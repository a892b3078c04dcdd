/*
 * Maps a zone's five edges to fractions of total and places them as colour stops along a
 * bottom-to-top gradient. Input is checked before the gradient is touched, so a refusal leaves it
 * as it was.
 */
#include "ui/displays/ZoneGradient.h"

#include <algorithm>
#include <cmath>

namespace
{
bool withinFullScale (float f)
{
    return f >= 0.0f && f <= 1.0f;
}

// Each of red, green and blue a third of the way to white (truncated), alpha kept.
juce::Colour lightenedZoneColour (juce::Colour colour)
{
    auto lighten = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * 0.6666667f); };
    return juce::Colour (lighten (colour.getRed()), lighten (colour.getGreen()), lighten (colour.getBlue()), colour.getAlpha());
}
} // namespace

bool makeZoneGradient (juce::ColourGradient& gradient, const HeatMapZone& zone, float height, float total)
{
    const float edges[] = { zone.t0, zone.t1, zone.t2, zone.t3, zone.t4 };
    // Written as a negated comparison so that a NaN total is refused too.
    if (! (total > 0.0f) || ! std::isfinite (total) || ! std::all_of (std::begin (edges), std::end (edges), [] (float e) { return std::isfinite (e); }))
        return false;

    const float f0 = zone.t0 / total;
    if (f0 > 1.0f)
    {
        for (int i = 0; i < juce::jmin (2, gradient.getNumColours()); ++i)
            gradient.setColour (i, lightenedZoneColour (zone.coldColour));
        return true;
    }

    const auto normal = lightenedZoneColour (zone.normalColour);
    gradient = juce::ColourGradient (normal, 0.0f, height, normal, 0.0f, 0.0f, false);
    // Clamped because stops start at 0: a negative first edge recolours the bottom stop itself.
    // With total 10 and edges 2, 4, 5, 6, 8 the stops are 0.2 cold, 0.4 to 0.6 normal and 0.8 hot.
    gradient.addColour (juce::jmax (f0, 0.0f), zone.coldColour == zone.normalColour ? normal : zone.coldColour);

    for (const float edge : { zone.t1, zone.t2, zone.t3 })
        if (withinFullScale (edge / total))
            gradient.addColour (edge / total, normal);

    const float f4 = zone.t4 / total;
    const bool hotIsNormal = zone.hotColour == zone.normalColour;
    const auto hot = hotIsNormal ? lightenedZoneColour (zone.hotColour) : zone.hotColour;
    if (withinFullScale (f4))
        gradient.addColour (f4, hot);
    // The top stop takes the hot colour so that values above the last edge stay hot instead of
    // fading back to normal.
    if (hotIsNormal || f4 <= 1.0f)
        gradient.setColour (gradient.getNumColours() - 1, hot);
    return true;
}
