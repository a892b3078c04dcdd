/*
 * Draws the toolbar's letter pair with "B" emphasised.
 */
#include "ui/lookandfeel/LookAndFeelToolbarBA.h"

void LookAndFeelToolbarBA::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    drawLetterPair (g, button, down, false);
}
