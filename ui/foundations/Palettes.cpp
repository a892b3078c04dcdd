/*
 * Derives the palette tables from a few base colours at static initialisation. Objects within one
 * file are initialised in order of definition, so the base colours must stay above MainPalette;
 * static initialisers in other files have no such guarantee and should not read the tables.
 */
#include "ui/foundations/Palettes.h"

namespace
{
// Scales red, green and blue directly, truncating, and keeps alpha: 255 at 0.625 gives 159.
juce::Colour scaledChannels (juce::Colour c, float factor)
{
    auto channel = [factor] (juce::uint8 v) { return (juce::uint8) (int) ((float) v * factor); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Colour dimmed (juce::Colour c) { return c.withMultipliedSaturation (0.35f).withMultipliedBrightness (0.69f); }
juce::Colour pale (juce::Colour c) { return c.withMultipliedSaturation (0.7f); }
juce::Colour muted (juce::Colour c) { return scaledChannels (c.withMultipliedSaturation (0.3f), 0.625f); }

const juce::Colour white (0xffffffff);
const juce::Colour blueAccent (0xff50bfef);
// The literal has zero alpha; withAlpha makes the result opaque, and the forms derived from it
// inherit that.
const juce::Colour orange = juce::Colour (0x00af4010).withMultipliedSaturation (0.7f).withAlpha ((juce::uint8) 0xff);
const juce::Colour red (0xffff5f5f);
const juce::Colour green (0xffa3d900);
const juce::Colour magenta (0xffff4dff);
const juce::Colour yellow (0xffffff4d);
} // namespace

// Entries are addressed by index, so insert nothing in between. The pale row starts with white and
// has no green: red is 20 dimmed but 27 pale, while blueAccent is 22 and 28.
const juce::Colour MainPalette[32] = {
    white, blueAccent, muted (blueAccent), orange, muted (orange), scaledChannels (orange, 0.625f),
    juce::Colour (0xff848484), juce::Colour (0xffaaaaaa), juce::Colour (0xff444444), juce::Colour (0xff222222),
    juce::Colour (0xff303030), juce::Colour (0xff878787),
    red, green, magenta, yellow,
    juce::Colour (0x30000000), juce::Colour (0xff8bb9e7), juce::Colour (0xfffecb8f), juce::Colour (0xfffe8fb5),
    dimmed (red), dimmed (green), dimmed (blueAccent), dimmed (magenta), dimmed (yellow), dimmed (orange),
    pale (white), pale (red), pale (blueAccent), pale (magenta), pale (yellow), pale (orange),
};

// Defined after MainPalette in this file, so its copies see the filled entries.
const juce::Colour ZonePalette[12] = {
    juce::Colour (0xff101010), juce::Colour (0xff101010), juce::Colour (0xffb98ffe),
    juce::Colour (0xff101010), juce::Colour (0xff101010), MainPalette[17],
    juce::Colour (0xff101010), juce::Colour (0xff101010), MainPalette[18],
    MainPalette[19], juce::Colour (0xff101010), juce::Colour (0xff101010),
};
