/*
 * Draws label text in a bold 15-pixel font times scale, squeezed to 0.75 at most.
 */
#include "ui/lookandfeel/LookAndFeelSmallLabel.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelVariantPainting.h"

void LookAndFeelSmallLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    variantpainting::drawShadowedLabel (g, label, makeBoldFont (15.0f * scale), 0.75f, scale);
}
