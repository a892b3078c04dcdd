#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Tip texts of the framework's look-and-feels: centred, wrapped by words with lines of
// balanced lengths, no extra line spacing.
juce::TextLayout makeTooltipLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, float maxWidth);

// The tip window's bounds: its top-left corner at position (the mouse, in the
// coordinates of parentArea), moved just enough to lie inside parentArea.
juce::Rectangle<int> placeTooltip (juce::Point<int> position, int width, int height, juce::Rectangle<int> parentArea);
