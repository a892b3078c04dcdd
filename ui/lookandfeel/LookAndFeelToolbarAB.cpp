/*
 * Draws the toolbar's letter pair with "A" emphasised.
 */
#include "ui/lookandfeel/LookAndFeelToolbarAB.h"

void LookAndFeelToolbarAB::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    drawLetterPair (g, button, down, true);
}
