/*
 * Draws a button's text as a right-aligned glyph in the inherited text area, lit by hover or press
 * and not by the toggle state.
 */
#include "ui/lookandfeel/LookAndFeelNakedButtonSymbol.h"

#include "ui/foundations/FontAwesome.h"

void LookAndFeelNakedButtonSymbol::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    const auto colourId = highlighted || down ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;

    // The size follows the height alone: a button 24 high gets a glyph of 20.
    g.setFont (makeFontAwesomeFont ((float) button.getHeight() / 1.2f));
    g.setColour (button.findColour (colourId));
    g.drawFittedText (button.getButtonText(), textArea (button), juce::Justification::right, 2);
}
