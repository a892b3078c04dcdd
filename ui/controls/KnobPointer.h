#pragma once

#include <juce_graphics/juce_graphics.h>

// Paints a pointer wedge on the rim of a knob that fills the square centred in a
// width x height area, at a value's proportion (0 to 1) of the 264-degree sweep. Small
// knobs get a wider wedge, so that it stays about four pixels wide at the rim.
void drawKnobPointer (juce::Graphics& g, int width, int height, float proportion, float scale);
