#include "ui/LookAndFeelHugeLabel.h"

#include "ui/EmbeddedFonts.h"
#include "ui/LookAndFeelVariantPainting.h"

void LookAndFeelHugeLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    variantpainting::drawPlainLabel (g, label, makeBoldFont (100.0f * scale), label.getLocalBounds());
}
