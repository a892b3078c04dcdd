/*
 * Paints a tick box in two layers: the overlay box first, then, only when ticked, a check glyph
 * with a faint shadow.
 */
#include "ui/lookandfeel/LookAndFeelOverlayCheckbox.h"

#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LfTextEditor.h"

LookAndFeelOverlayCheckbox::LookAndFeelOverlayCheckbox()
{
    for (const auto& pair : LfTextEditor::shortColourTable())
        setColour (pair.colourId, juce::Colour (pair.argb));
}

void LookAndFeelOverlayCheckbox::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                              float h, bool ticked, bool, bool highlighted, bool down)
{
    const float s = scale;
    const float top = y + 3.0f;
    // The enabled state is read from the component, not from the argument.
    drawOverlayBox (g, highlighted, down, component.isEnabled(), x, top, w, h);

    if (! ticked)
        return;

    // The glyph is centred in a box larger than the tick box, so it may overhang it.
    constexpr int checkGlyph = 0xf00c;
    // At scale 1, a 20 by 20 box at (4, 7) gives a 40 by 40 area at (-5, -5), centred one pixel
    // right of and two above the box's centre.
    const juce::Rectangle<float> area (x - 10.0f * s + 1.0f, top - 10.0f * s - 2.0f,
                                       juce::jmax (0.0f, w + 20.0f * s), juce::jmax (0.0f, h + 20.0f * s));
    g.setColour (juce::Colour (0x22000000));
    drawFontAwesomeGlyph (g, checkGlyph, 13.0f * s, area.translated (1.0f, 1.0f));
    g.setColour (juce::Colours::black);
    drawFontAwesomeGlyph (g, checkGlyph, 13.0f * s, area);
}
