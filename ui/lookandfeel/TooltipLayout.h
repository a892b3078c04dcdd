#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tip texts of the framework's look-and-feels: centred, wrapped by words with lines of
// balanced lengths, no extra line spacing.
juce::TextLayout makeTooltipLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, float maxWidth);

// The tip window's bounds beside the pointer (in the coordinates of parentArea): offset
// right of and below it, or left of and above it where the tip would cross the area's
// right or bottom edge, then kept inside the area. A tip under the pointer would take
// the mouse from the control and hide at once.
juce::Rectangle<int> placeTooltip (juce::Point<int> pointer, int offset, int width, int height,
                                   juce::Rectangle<int> parentArea);

// The pointer's distance from the tip at a UI scale.
int tooltipOffset (float scale);
