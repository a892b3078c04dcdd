/*
 * Paints a lamp by copying cells from a strip chosen by the UI scale. The unlit cell is the base,
 * and level sets how strongly the lit cell covers it.
 */
#include "ui/controls/LEDComponent.h"

#include "BinaryData.h"

int LEDComponent::getCellSize (float scale)
{
    // The comparisons are exact, so a scale of 1.1 gets 0 and nothing is painted.
    if (scale == 1.0f)
        return 26;
    if (scale == 1.25f)
        return 32;
    if (scale == 1.5f)
        return 39;
    return 0;
}

juce::Image LEDComponent::getStrip (float scale)
{
    switch (getCellSize (scale))
    {
        // The image cache keeps the decoded strip, so asking on every paint stays cheap.
        case 26: return juce::ImageCache::getFromMemory (BinaryData::ledStrip_26x156_png, BinaryData::ledStrip_26x156_pngSize);
        case 32: return juce::ImageCache::getFromMemory (BinaryData::ledStrip_32x192_png, BinaryData::ledStrip_32x192_pngSize);
        case 39: return juce::ImageCache::getFromMemory (BinaryData::ledStrip_39x234_png, BinaryData::ledStrip_39x234_pngSize);
        default: return {};
    }
}

void LEDComponent::paintButton (juce::Graphics& g, bool, bool)
{
    const auto c = getCellSize (scale);

    if (! isVisible() || c == 0)
        return;

    const auto strip = getStrip (scale);
    g.drawImage (strip, 0, 0, c, c, 0, 0, c, c);

    if (level > 0.01f)
    {
        // An index outside the strip would read past its last cell.
        const auto cell = juce::jlimit (0, numColours - 1, colourIndex) + 1;
        g.setOpacity (juce::jmin (level, 1.0f));
        // Cell 0 is unlit, so colour 2 reads cell 3, at y = 78 in the 26-pixel strip.
        g.drawImage (strip, 0, 0, c, c, 0, cell * c, c, c);
    }
}
