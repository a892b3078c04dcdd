/*
 * Draws a preset's two swatches and name, measured from the height alone: at height 20 the
 * swatches span x 0 to 10 and 15 to 25, and the text starts at 30.
 */
#include "product/inspection/LightColourMenuItem.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/Palettes.h"

void LightColourMenuItem::paint (juce::Graphics& g)
{
    const float h = (float) getHeight();
    g.setColour (colourA);
    g.fillEllipse (0.0f, h / 4.0f, h / 2.0f, h / 2.0f);
    g.setColour (colourB);
    g.fillEllipse (3.0f * h / 4.0f, h / 4.0f, h / 2.0f, h / 2.0f);
    g.setColour (MainPalette[0]);
    g.setFont (makeSemiBoldFont (h / 2.0f));
    g.drawSingleLineText (name, (int) (1.5f * h), (int) (0.75f * h), juce::Justification::left);
}
