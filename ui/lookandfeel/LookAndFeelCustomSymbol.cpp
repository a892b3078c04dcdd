/*
 * Paints text buttons, toggles and labels whose text is set in the FontAwesome font. A toggle goes
 * through three steps: pillColours settles both state colours, drawPill lays down the capsule, and
 * drawPillGlyph puts the glyph on top. The alpha of the adjusted on colour steers two of them,
 * deciding whether the capsule gets its dark outline and how large the glyph is. Nothing is kept
 * between paints, as colours and sizes are read afresh from the component and the inherited scale.
 */
#include "ui/lookandfeel/LookAndFeelCustomSymbol.h"

#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelVariantPainting.h"

namespace
{
// The pill's two colours after the press, hover and disabled adjustments.
struct PillColours
{
    // on is the face while toggled, off the face otherwise. The alpha of on is also read as a
    // flag, even when the toggle is off.
    juce::Colour on, off;
};

PillColours pillColours (const juce::Button& button, bool highlighted, bool down)
{
    PillColours c { button.findColour (juce::TextButton::buttonOnColourId), button.findColour (juce::TextButton::buttonColourId) };

    // A press wins over a hover, since both flags can be set at once.
    if (down)
        c = { c.on.darker (0.2f), c.off.darker (0.2f) };
    else if (highlighted)
        c = { c.on.brighter (0.2f), c.off.brighter (0.2f) };

    // Comes last so that it stacks on the press or hover shade. Multiplying keeps an alpha of 0 at
    // 0, so a toggle without an outline stays without one while disabled.
    if (! button.isEnabled())
        c = { c.on.withMultipliedAlpha (0.2f), c.off.withMultipliedAlpha (0.2f) };

    return c;
}

void drawPill (juce::Graphics& g, const juce::Button& button, const PillColours& colours)
{
    const int w = button.getWidth(), h = button.getHeight();
    // Half the height makes the ends round. The division is whole, so a height of 25 gives a
    // corner of 12.
    const float corner = (float) (h / 2);
    const auto face = button.getToggleState() ? colours.on : colours.off;

    // A transparent on colour marks a toggle without its dark outline.
    if (colours.on.getAlpha() != 0)
    {
        g.setColour (juce::Colour (0x4c000000));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, corner);
    }

    // The brighter copy survives only as a one pixel rim, because the face drawn next is inset by
    // one more pixel. The jmax calls keep sizes from going negative on a button under 4 pixels
    // wide or high.
    g.setColour (face.brighter (0.1f));
    g.fillRoundedRectangle (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2), corner);
    g.setColour (face);
    g.fillRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (0, w - 4), (float) juce::jmax (0, h - 4), corner);
}

void drawPillGlyph (juce::Graphics& g, const juce::Button& button, bool withOutline)
{
    const int w = button.getWidth(), h = button.getHeight();
    const bool enabled = button.isEnabled();
    const auto text = button.getButtonText();
    const auto tc = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                               : juce::TextButton::textColourOffId);

    // A height of 32 gives a 16 pixel glyph with the outline and a 20 pixel one without.
    g.setFont (makeFontAwesomeFont (withOutline ? 0.5f * (float) h : (float) h / 1.6f));

    const auto contrast = tc.contrasting (1.0f);
    // At full strength contrasting gives black or white, so dark text gets a white shadow at 0.5
    // and light text a black one at 0.2. Disabled, these fall to 0.1 and 0.04.
    const float shadowAlpha = (contrast.getBrightness() > 0.5f ? 0.5f : 0.2f) * (enabled ? 1.0f : 0.2f);
    g.setColour (contrast.withMultipliedAlpha (shadowAlpha));
    // The shadow sits one pixel lower and must come first, or it would cover the glyph.
    g.drawFittedText (text, 1, 1, w - 2, h, juce::Justification::centred, 2);

    g.setColour (enabled ? tc : tc.withMultipliedAlpha (0.3f));
    g.drawFittedText (text, 1, 0, w - 2, h, juce::Justification::centred, 2);
}
} // namespace

void LookAndFeelCustomSymbol::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down)
{
    const int w = button.getWidth(), h = button.getHeight();
    const int inset = (int) (1.5f * scale);
    // Each product is cut to whole pixels on its own: at scale 1 the inset is 1, the width shrinks
    // by 4 and the height by 8. A press adds the inset once more at the top, which moves the glyph
    // down.
    const juce::Rectangle<int> area (inset, (down ? inset : 0) + inset, w - (int) (4.5f * scale), h - (int) (8.5f * scale));
    const auto text = button.getButtonText();

    // The height sets the size until the cap of 17 times the scale: at scale 1 a button 24 high
    // gets 10, and the cap takes over above 40.8.
    g.setFont (makeFontAwesomeFont (juce::jmin ((float) h / 2.4f, 17.0f * scale)));

    if (variantpainting::wantsButtonTextShadow (button, highlighted, down))
    {
        g.setColour (variantpainting::buttonTextShadowColour);
        g.drawFittedText (text, area.translated (1, 1), juce::Justification::centred, 2, 0.0f);
    }

    g.setColour (variantpainting::buttonTextColour (button, highlighted, down));
    g.drawFittedText (text, area, juce::Justification::centred, 2, 0.0f);
}

void LookAndFeelCustomSymbol::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto pill = pillColours (button, highlighted, down);
    drawPill (g, button, pill);
    drawPillGlyph (g, button, pill.on.getAlpha() != 0);
}

void LookAndFeelCustomSymbol::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const float w = (float) label.getWidth(), h = (float) label.getHeight();
    const float left = (float) label.getBorderSize().getLeft();

    g.setFont (makeFontAwesomeFont (h - 4.0f * scale));
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (variantpainting::enabledOpacity (label)));
    // Cutting the area's foot, by 2 pixels at scale 1, lifts vertically centred text by half of
    // that. The last argument ends text that is too wide with an ellipsis.
    g.drawText (label.getText(), juce::Rectangle<float> (left, 0.0f, w - 2.0f * left, h - (float) (int) (2.5f * scale)),
                label.getJustificationType(), true);
}

juce::Font LookAndFeelCustomSymbol::getLabelFont (juce::Label&)
{
    return makeFontAwesomeFont (14.0f);
}
