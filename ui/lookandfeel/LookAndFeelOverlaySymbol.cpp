/*
 * Paints button texts as FontAwesome glyphs: embossed on text buttons, flat and without a
 * background on toggles. Both paths take the colour from symbolColour and the vertical inset from
 * buttonTextIndent, so the on, off and disabled states follow the same rules. Every size is
 * multiplied by scale.
 */
#include "ui/lookandfeel/LookAndFeelOverlaySymbol.h"

#include "ui/lookandfeel/EmbossedText.h"
#include "ui/foundations/FontAwesome.h"

#include <algorithm>

namespace
{
// The button's text colour for its toggle state, at half alpha when disabled.
juce::Colour symbolColour (juce::Button& button)
{
    const auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                   : juce::TextButton::textColourOffId);
    return button.isEnabled() ? colour : colour.withMultipliedAlpha (0.5f);
}

// The arrows and the up caret are drawn a size smaller, to weigh as much as the others.
bool isLargeGlyph (const juce::String& text)
{
    static const juce::juce_wchar large[] = { 0xf060, 0xf061, 0xf062, 0xf063, 0xf0d8 };

    // Only a text of exactly one character can match, so an empty or longer text keeps the normal
    // size.
    if (text.length() != 1)
        return false;

    return std::find (std::begin (large), std::end (large), text[0]) != std::end (large);
}
} // namespace

void LookAndFeelOverlaySymbol::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    g.setFont (makeFontAwesomeFont (11.0f * scale));

    const int w = button.getWidth(), h = button.getHeight();
    const int yIndent = buttonTextIndent (h);
    const int d = down ? 1 : 0;

    // While the button is pressed, d moves the glyph down one pixel, from yIndent - 1 to yIndent;
    // the height of the area stays the same.
    drawEmbossedText (g, button.getButtonText(), { 1, yIndent + d - 1, w - 2, h - 2 * yIndent }, { 0, 1 },
                      symbolColour (button), juce::Justification::centred, 2);
}

void LookAndFeelOverlaySymbol::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    // Listed glyphs get 10 pixels and the others 11, before scaling.
    g.setFont (makeFontAwesomeFont ((isLargeGlyph (text) ? 10.0f : 11.0f) * scale));
    g.setColour (symbolColour (button));

    const int h = button.getHeight();
    const int yIndent = buttonTextIndent (h);
    g.drawFittedText (text, { 1, yIndent, button.getWidth() - 2, h - 2 * yIndent }, juce::Justification::centred, 2);
}
