#include "ui/LookAndFeelLargeLabel.h"

#include "ui/EmbeddedFonts.h"
#include "ui/LookAndFeelVariantPainting.h"

void LookAndFeelLargeLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    variantpainting::drawPlainLabel (g, label, makeBoldFont (17.0f * scale), variantpainting::labelTextArea (label));
}
