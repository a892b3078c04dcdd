/*
 * Paints a dark backdrop behind the meters from a table of rounded rectangles and a final inner
 * shadow. The panel stretches the backdrop over its whole area in resized() and hands it each
 * scale. In both classes a changed scale is stored, marks the layout dirty and then runs
 * resized().
 */
#include "product/widgets/MainMeterBackground.h"

#include <cmath>

namespace
{
struct Layer
{
    // Each edge is fixed pixels plus a multiple of the scale; width and height also take
    // the component's size.
    float x, xs, y, ys, dw, dws, dh, dhs;
    float corner;
    juce::uint32 top, bottom;
};

// Rectangles (x, y, w + dw, h + dh) at scale s, with their corner sizes and colours.
const Layer layers[] = {
    { 0, 0, 0, 0, 0, 0, 0, 0, 9, 0x300c0c0c, 0x700c0c0c },
    { 2, 0, 2, 0, -3, 0, -3, 0, 8, 0xff333333, 0xff333333 },
    { 1, 0, 1, 0, -3, 0, -3, 0, 8, 0xff282828, 0xff282828 },
    { 2, 0, 2, 0, -4, 0, -4, 0, 7, 0xff181818, 0xff181818 },
    { 3, 0, 3, 0, -6, 0, -6, 0, 6, 0xff1f1f1f, 0xff1f1f1f },
    { 0, 3, 0, 3, 0, -8, 0, -7, 5, 0xff404040, 0xff252525 },
    { 0, 4, 0, 4, 0, -8, 0, -8, 5, 0xff222222, 0xff222222 },
};
const juce::Colour shadowColour (0xff0b0b0b);

juce::Rectangle<float> layerArea (const Layer& l, float w, float h, float s)
{
    // The last layer at scale 2 in a 400 pixel wide panel starts at x = 4 * 2 = 8 and is 400 - 8 *
    // 2 = 384 wide, which leaves 8 pixels on either side. In a very small panel the size stops at
    // 0 instead of going negative.
    return { l.x + l.xs * s, l.y + l.ys * s, juce::jmax (0.0f, w + l.dw + l.dws * s),
             juce::jmax (0.0f, h + l.dh + l.dhs * s) };
}

// The colour with its alpha multiplied by a, rounded to the nearest integer (halves to even).
juce::Colour faded (juce::Colour c, float a)
{
    // An alpha of 0x70 (112) times 0.3 is 33.6 and becomes 34.
    const auto alpha = juce::jmin (255, (int) std::nearbyint ((float) c.getAlpha() * a));
    return c.withAlpha ((juce::uint8) alpha);
}
} // namespace

MainMeterBackground::Background::Background()
{
    setBufferedToImage (true);
    // Mouse presses pass through the backdrop to the panel behind it.
    setInterceptsMouseClicks (false, false);
}

void MainMeterBackground::Background::setScale (float s)
{
    // Set ahead of the early return, so the look-and-feel gets the scale even when the backdrop
    // already has it.
    lookAndFeel.scale = s;
    if (s == scale)
        return;
    scale = s;
    layoutDirty = true;
    // Called directly because a new scale need not change the bounds, and JUCE calls resized()
    // only for a new size.
    resized();
}

void MainMeterBackground::Background::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight(), s = scale;
    const float a = isEnabled() ? 1.0f : 0.3f;

    // Table order is paint order: each entry covers part of those before it, so reordering the
    // table changes the picture.
    for (const auto& layer : layers)
    {
        const auto area = layerArea (layer, w, h, s);
        const auto top = faded (juce::Colour (layer.top), a), bottom = faded (juce::Colour (layer.bottom), a);
        if (top == bottom)
            g.setColour (top);
        else
            g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
        g.fillRoundedRectangle (area, layer.corner);
    }

    const juce::Rectangle<float> inner (6.0f, 6.0f, juce::jmax (0.0f, w - 12.0f), juce::jmax (0.0f, h - 12.0f));
    // The inset is 6 pixels a side at every scale, so a panel of 12 pixels or less gets no shadow.
    // The radius does follow the scale, cut to whole pixels: 6 at scale 1, 9 at 1.5.
    if (! inner.isEmpty())
    {
        juce::Path shape;
        shape.addRectangle (inner);
        juce::DropShadow (faded (shadowColour, a), (int) (6.5f * s), {}).drawForPath (g, shape);
    }
    g.setOpacity (1.0f);
}

MainMeterBackground::MainMeterBackground()
{
    addAndMakeVisible (background);
}

void MainMeterBackground::resized()
{
    ScalableComp::resized();
    background.setBounds (getLocalBounds());
}

void MainMeterBackground::setScale (float s)
{
    // Passed on before the comparison, since the backdrop keeps a scale of its own.
    background.setScale (s);
    if (s == scale)
        return;
    scale = s;
    layoutDirty = true;
    resized();
}
