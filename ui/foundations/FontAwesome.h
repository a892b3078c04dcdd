#pragma once

#include <juce_graphics/juce_graphics.h>

// The one FontAwesome face of the process, made on first use from the embedded OpenType
// data and released with the last processor (with the Open Sans store), never at
// library unload, when the font machinery may already be gone.
juce::Typeface::Ptr getFontAwesomeTypeface();
void releaseFontAwesomeTypeface();

// A font on the FontAwesome face with the given height (limited to 0.1 .. 10000).
juce::Font makeFontAwesomeFont (float height);

// Draws one glyph of the FontAwesome face, centred in area, in the current colour; the
// font stays set on g.
void drawFontAwesomeGlyph (juce::Graphics& g, int codePoint, float height, juce::Rectangle<float> area);
