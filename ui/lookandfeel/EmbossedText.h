#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Captions of the overlay look-and-feels are embossed: a white copy of the text lies a
// pixel away from the coloured text, as if light fell on a pressed-in surface.

// The vertical text inset of a button of the given height: 30 % of it, at most 4.
int buttonTextIndent (int height);

// Draws text in white fitted into area moved by highlightOffset, then in colour fitted
// into area, both in the current font.
void drawEmbossedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                       juce::Point<int> highlightOffset, juce::Colour colour,
                       juce::Justification justification, int maximumLines,
                       float minimumHorizontalScale = 0.0f);

// The label's text colour, at half alpha when the label is disabled.
juce::Colour labelTextColour (juce::Label& label);

// A title label: its background, then (unless it is being edited) its text on one line
// in font and textColour with a white copy a pixel below, inside its border's top-left
// corner. No frame. An enabled label that is being edited leaves its outline colour set.
void drawEmbossedLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font, juce::Colour textColour);
