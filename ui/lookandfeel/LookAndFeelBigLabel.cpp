#include "ui/LookAndFeelBigLabel.h"

#include "ui/EmbeddedFonts.h"
#include "ui/EmbossedText.h"

void LookAndFeelBigLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawEmbossedLabel (g, label, makeBoldFont (24.0f * scale), juce::Colour (0xff111111));
}
