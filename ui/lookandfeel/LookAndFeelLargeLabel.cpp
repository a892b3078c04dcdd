/*
 * Paints a label in bold at 17 times the UI scale, within the area that labelTextArea gives.
 */
#include "ui/lookandfeel/LookAndFeelLargeLabel.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelVariantPainting.h"

void LookAndFeelLargeLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    variantpainting::drawPlainLabel (g, label, makeBoldFont (17.0f * scale), variantpainting::labelTextArea (label));
}
