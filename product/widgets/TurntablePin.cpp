/*
 * Draws a metal pin from back to front: shadow, foot, shaft and cap, all placed from one foot
 * point and sized from the component's width.
 */
#include "product/widgets/TurntablePin.h"

void TurntablePin::setScale (float newScale, bool force)
{
    ScalableComp::setScale (newScale, force);
    repaint();
}

void TurntablePin::paint (juce::Graphics& g)
{
    if (! isShowing())
        return;

    // Height moves the pin but does not size it: at 1000 pixels wide, w is 22, h is 8.8 and the
    // cap's centre lies 39.6 above the foot.
    const auto w = 0.022f * (float) getWidth(), h = 0.4f * w;
    const juce::Point<float> foot ((float) getWidth() / 2.0f, 0.45f * (float) getHeight() - 5.5f);
    const auto corner = foot - juce::Point<float> (w / 2.0f, h / 2.0f);
    const auto capY = foot.y - 1.8f * w;

    g.setColour (juce::Colour (0x55000000));
    g.fillEllipse (corner.x - 0.1f * w, corner.y + 1.0f - 0.1f * w, 1.2f * w, h + 0.2f * w);

    juce::ColourGradient metal (juce::Colour (0xff818181), corner.x, 0.0f, juce::Colour (0xff444444), foot.x + w / 2.0f, 0.0f, false);
    metal.addColour (0.14, juce::Colour (0xfff2f2f2));
    metal.addColour (0.4, juce::Colour (0xffa4a4a4));
    g.setGradientFill (metal);
    g.fillEllipse (corner.x, corner.y, w, h);
    // The shaft ends at foot.y, so the lower half of the foot's ellipse rounds its bottom.
    g.fillRect (juce::Rectangle<float> (corner.x, capY, w, 1.8f * w));

    g.setGradientFill ({ juce::Colour (0xfff2f2f2), foot.x - 0.2f * w, capY + h / 2.0f,
                         juce::Colour (0xff303030), foot.x + w / 2.0f, capY + 0.25f * h, true });
    g.fillEllipse (corner.x, capY - h / 2.0f, w, h);
}
