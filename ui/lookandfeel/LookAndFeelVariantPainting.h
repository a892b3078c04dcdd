#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Painting steps that several of the product's look-and-feel variants share. s is the
// look-and-feel's UI scale.
namespace variantpainting
{
// 0.5 when the component or a parent is disabled, else 1: the alpha factor of label text.
float enabledOpacity (const juce::Component&);

// A push button's text gets a soft shadow only while it is off, not pressed, and not
// hovered (a disabled button keeps its shadow when hovered).
bool wantsButtonTextShadow (const juce::Button&, bool highlighted, bool down);
inline const juce::Colour buttonTextShadowColour { 0x26000000 };

// The text colour of a product push button: bright when on or pressed, else the off colour
// with more alpha while hovered.
juce::Colour buttonTextColour (const juce::Button&, bool highlighted, bool down);

// A combo box's small down arrow in half its text colour, with no background; the whole
// drawing at opacity 0.3 when the box or a parent is disabled.
void drawComboBoxArrow (juce::Graphics&, int width, int height, juce::ComboBox&, float s);

// A plain label for a slider to own as its text box, left-justified in font, coloured from
// the slider; it sets no editing colours.
juce::Label* createPlainSliderTextBox (juce::Slider&, const juce::Font&, float s);

// The text area of a label inside its border: (L, 1, W - 2L, H - 2T).
juce::Rectangle<int> labelTextArea (const juce::Label&);

// A label's text on one line with a soft black shadow down and to the right.
void drawShadowedLabel (juce::Graphics&, juce::Label&, const juce::Font&, float minimumHorizontalScale, float s);

// A label's text on one line in its text colour, never squeezed, no shadow.
void drawPlainLabel (juce::Graphics&, juce::Label&, const juce::Font&, juce::Rectangle<int> area);
} // namespace variantpainting
