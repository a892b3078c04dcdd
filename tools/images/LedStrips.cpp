/*
 * Paints lamp pictures with gradients and stacks them into one strip per UI scale. Each cell is
 * painted from its own square alone, and all measures are fractions of the cell's width, so the
 * scales share one set of proportions. Within a cell the layers go from back to front: halo if
 * lit, bezel, lens, highlight.
 */
#include "LedStrips.h"

namespace
{
const juce::Colour litColours[] = { juce::Colour (0xff38b6ff), juce::Colour (0xffff5ca8), juce::Colour (0xff8be01a),
                                    juce::Colour (0xffff9a2e), juce::Colour (0xfff2f5ff) };

void paintBezel (juce::Graphics& g, juce::Rectangle<float> lamp, float size)
{
    // The bezel ring and the dark gap inside it both grow outwards from the lamp: for a 32-pixel
    // cell by 2.72 and 0.8 pixels.
    const auto bezel = lamp.expanded (size * 0.085f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6c72), 0.0f, bezel.getY(), juce::Colour (0xff15161a),
                                             0.0f, bezel.getBottom(), false));
    g.fillEllipse (bezel);
    g.setColour (juce::Colour (0xff0b0b0d));
    g.fillEllipse (lamp.expanded (size * 0.025f));
}

void paintGlassHighlight (juce::Graphics& g, juce::Rectangle<float> lamp, float strength)
{
    // The highlight is 60% of the lamp's width and runs from 8% to 44% of its height: 12% inset
    // less the 4% shift, then 36% tall.
    const auto highlight = lamp.reduced (lamp.getWidth() * 0.2f, lamp.getHeight() * 0.12f)
                               .withHeight (lamp.getHeight() * 0.36f)
                               .translated (0.0f, -lamp.getHeight() * 0.04f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (strength), 0.0f, highlight.getY(),
                                             juce::Colours::white.withAlpha (0.0f), 0.0f, highlight.getBottom(), false));
    g.fillEllipse (highlight);
}

void paintDarkLamp (juce::Graphics& g, juce::Rectangle<float> cell)
{
    const float size = cell.getWidth();
    // A quarter of the cell is left free on each side, so a 32-pixel cell holds a 16-pixel lamp.
    // The lit lamp uses the same inset, which keeps the two in register.
    const auto lamp = cell.reduced (size * 0.25f);
    paintBezel (g, lamp, size);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3d42), lamp.getCentre().translated (0.0f, size * 0.08f),
                                             juce::Colour (0xff18191c), lamp.getTopLeft(), true));
    g.fillEllipse (lamp);
    paintGlassHighlight (g, lamp, 0.22f);
}

void paintLitLamp (juce::Graphics& g, juce::Rectangle<float> cell, juce::Colour colour)
{
    const float size = cell.getWidth();
    const auto lamp = cell.reduced (size * 0.25f);
    const auto centre = cell.getCentre();
    // Halo first, so it spills over the bezel onto whatever lies around the lamp.
    juce::ColourGradient halo (colour.withAlpha (0.55f), centre, colour.withAlpha (0.0f),
                               centre.translated (size * 0.5f, 0.0f), true);
    // The halo ends at the cell's edge, so it does not reach the next cell. The extra stop holds
    // it strong nearly to the lamp's rim, which lies at 0.5 of the halo's radius.
    halo.addColour (0.45, colour.withAlpha (0.4f));
    g.setGradientFill (halo);
    g.fillEllipse (cell);
    paintBezel (g, lamp, size);
    juce::ColourGradient lens (colour.interpolatedWith (juce::Colours::white, 0.75f), centre, colour.darker (0.35f),
                               centre.translated (lamp.getWidth() * 0.5f, 0.0f), true);
    lens.addColour (0.55, colour);
    g.setGradientFill (lens);
    g.fillEllipse (lamp);
    paintGlassHighlight (g, lamp, 0.45f);
}

juce::Image drawStrip (int cell)
{
    juce::Image strip (juce::Image::ARGB, cell, cell * 6, true);
    juce::Graphics g (strip);
    const juce::Rectangle<float> first (0.0f, 0.0f, (float) cell, (float) cell);
    paintDarkLamp (g, first);
    // Cell 0 is the dark lamp, so colour i lands in cell i + 1: with 26-pixel cells, colour 3
    // starts at y = 104.
    for (int i = 0; i < 5; ++i)
        paintLitLamp (g, first.translated (0.0f, (float) (cell * (i + 1))), litColours[i]);
    return strip;
}
} // namespace

void drawLedStrips (ImageOutput& output)
{
    for (int cell : { 26, 32, 39 })
        output.writePng ("ledStrip_" + juce::String (cell) + "x" + juce::String (cell * 6) + ".png", drawStrip (cell));
}
