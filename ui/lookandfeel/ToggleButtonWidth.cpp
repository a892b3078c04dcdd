/*
 * Sizes a toggle button from its text: at height 20 the font is 12 and the width text plus 28.
 */
#include "ui/lookandfeel/ToggleButtonWidth.h"

void fitToggleButtonWidthToText (juce::ToggleButton& button)
{
    const auto height = button.getHeight();
    const juce::Font font (juce::jmin (13.0f, 0.6f * (float) height));
    const auto textWidth = (int) std::ceil (font.getStringWidthFloat (button.getButtonText()));

    button.setSize (textWidth + juce::jmin (height, 24) + 8, height);
}
