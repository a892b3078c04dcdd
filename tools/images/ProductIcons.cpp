/*
 * Draws a square icon in layers: gradient tile, brushed texture, light edge, then the mark over
 * its shadow. Each size is drawn afresh and not scaled from another, so line widths and texture
 * suit its own pixels.
 */
#include "ProductIcons.h"

#include "BrandMark.h"
#include "Surfaces.h"

namespace
{
juce::Image drawIcon (int size)
{
    juce::Image icon (juce::Image::ARGB, size, size, true);
    const auto tile = icon.getBounds().toFloat().reduced ((float) size * 0.03f);
    const float corner = tile.getWidth() * 0.2f;
    {
        // This context is closed before the brushing below, which edits the pixels directly.
        juce::Graphics g (icon);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff34373d), 0.0f, tile.getY(), juce::Colour (0xff17181b), 0.0f,
                                                 tile.getBottom(), false));
        g.fillRoundedRectangle (tile, corner);
    }
    // Covers the whole image, yet the transparent surround stays clear, since the shading is
    // limited by each pixel's alpha.
    Surfaces::brushHorizontally (icon, icon.getBounds(), 2.5f, 41);
    juce::Graphics g (icon);
    // One pixel at sizes 50 and 200, four at 800. Insetting by half of it keeps the stroke within
    // the tile.
    const float edge = juce::jmax (1.0f, (float) size / 200.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), 0.0f, tile.getY(),
                                             juce::Colours::white.withAlpha (0.03f), 0.0f, tile.getBottom(), false));
    g.drawRoundedRectangle (tile.reduced (edge * 0.5f), corner, edge);

    // The mark takes 62% of the tile's width, shifted 2% right and 1% up.
    const auto square = tile.reduced (tile.getWidth() * 0.19f).translated (tile.getWidth() * 0.02f, -tile.getWidth() * 0.01f);
    g.setColour (juce::Colours::black.withAlpha (0.35f)); // a soft drop so the mark sits on the tile
    g.fillPath (BrandMark::createDisc (square.translated (0.0f, edge * 1.5f)));
    g.setColour (juce::Colour (0xffeceef1));
    g.fillPath (BrandMark::createDisc (square));
    g.setColour (BrandMark::accent);
    g.fillPath (BrandMark::createStylus (square));
    return icon;
}
} // namespace

void drawProductIcons (ImageOutput& output)
{
    for (int size : { 200, 800, 50 })
        output.writePng ("productIcon_" + juce::String (size) + "x" + juce::String (size) + ".png", drawIcon (size));
}
