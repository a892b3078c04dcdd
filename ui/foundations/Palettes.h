#pragma once

#include <juce_graphics/juce_graphics.h>

// Fixed colours of the product, filled once when the code is loaded and only read after.
// MainPalette: white, accents, greys, the six signal colours with their dimmed (20-25)
// and pale (26-31) forms. ZonePalette: four triples, one heat-map zone each.
extern const juce::Colour MainPalette[32];
extern const juce::Colour ZonePalette[12];
