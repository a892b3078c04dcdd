/*
 * Paints a push button's text with an icon on its left, the icon's shape coming from the subclass
 * through drawIcon. Icon and text are drawn once as a shadow, if one is wanted, and once in the
 * text colour. The colour must be set before each drawIcon call, because the icon is filled in the
 * current colour.
 */
#include "ui/lookandfeel/LookAndFeelIconButton.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelVariantPainting.h"

void LookAndFeelIconButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    auto trunc = [this] (float v) { return (int) (v * scale); };
    const int w = button.getWidth(), h = button.getHeight();
    // k is the margin round the icon and v the height left between the margins. At scale 1 a
    // button 40 high gives k = 9, v = 22, an icon 14 wide and 16 high, and a shadow icon 18 high.
    // A press moves everything down by d, here 1.
    const int k = trunc (9.5f), v = h - 2 * k, d = down ? trunc (1.5f) : 0;
    const int iconWidth = v - trunc (8.5f);
    const juce::Rectangle<int> textArea (trunc (40.5f) + trunc (1.5f), trunc (1.5f) + d, w - trunc (36.5f), h - trunc (8.5f));
    const auto text = button.getButtonText();

    g.setFont (makeBoldFont (15.0f * scale));

    // The shadow's icon is taller than the icon itself, reaching further down.
    if (variantpainting::wantsButtonTextShadow (button, highlighted, down))
    {
        g.setColour (variantpainting::buttonTextShadowColour);
        drawIcon (g, { k + 1, k + d + 1, iconWidth, v - trunc (4.5f) });
        g.drawFittedText (text, textArea.translated (1, 1), juce::Justification::left, 2);
    }

    g.setColour (variantpainting::buttonTextColour (button, highlighted, down));
    drawIcon (g, { k, k + d, iconWidth, v - trunc (6.5f) });
    g.drawFittedText (text, textArea, juce::Justification::left, 2);
}

void LookAndFeelIconButton::fillIcon (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<int> area)
{
    // An empty area would leave the path unscaled, at its full design size.
    if (area.isEmpty())
        return;

    // The true keeps the icon's proportions, so a shape that doesn't match the area is centred in
    // it rather than stretched.
    g.fillPath (icon, icon.getTransformToScaleToFit (area.toFloat(), true));
}
