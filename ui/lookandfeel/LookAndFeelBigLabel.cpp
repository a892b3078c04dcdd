/*
 * Draws titles with a fixed font size times scale and a fixed colour, whatever the label's own
 * font and text colour are.
 */
#include "ui/lookandfeel/LookAndFeelBigLabel.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/EmbossedText.h"

void LookAndFeelBigLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawEmbossedLabel (g, label, makeBoldFont (24.0f * scale), juce::Colour (0xff111111));
}
