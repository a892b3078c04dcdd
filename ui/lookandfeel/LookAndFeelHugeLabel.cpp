/*
 * Paints a label in bold at 100 times the UI scale, through the shared plain label painter.
 */
#include "ui/lookandfeel/LookAndFeelHugeLabel.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelVariantPainting.h"

void LookAndFeelHugeLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    variantpainting::drawPlainLabel (g, label, makeBoldFont (100.0f * scale), label.getLocalBounds());
}
