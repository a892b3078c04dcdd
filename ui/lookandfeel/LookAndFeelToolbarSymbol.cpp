/*
 * Draws toolbar toggles as a glyph over the shared bevelled surface, choosing the font height from
 * the glyph's character code.
 */
#include "ui/lookandfeel/LookAndFeelToolbarSymbol.h"

#include "ui/foundations/FontAwesome.h"

float LookAndFeelToolbarSymbol::glyphHeight (const juce::String& buttonText)
{
    // An empty text or one of several characters gets the default height.
    if (buttonText.length() != 1)
        return 12.4f;

    switch (buttonText[0])
    {
        case 0xf060: case 0xf061: case 0xf062: case 0xf063: // arrows
        case 0xf0d7: case 0xf0d8:                           // carets
        case 0xf004:
            return 10.0f;
        case 0xf27e:
            return 13.0f;
        default:
            return 12.4f;
    }
}

void LookAndFeelToolbarSymbol::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool down)
{
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // Only a press darkens the surface; the toggle state shows in the glyph's colour alone.
    drawToolbarButtonBackground (g, down, button.isEnabled(), button.findColour (juce::TextButton::buttonColourId),
                                 (float) button.getWidth(), (float) button.getHeight());

    g.setFont (makeFontAwesomeFont (glyphHeight (button.getButtonText()) * scale));
    // This shadow is more opaque than the one under the toolbar's normal button text.
    drawShadowedText (g, button.getButtonText(), textArea (button), juce::Colour (0x99000000), buttonTextColour (button));
}
