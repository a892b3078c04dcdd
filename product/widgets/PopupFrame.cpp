/*
 * Paints one rounded path three times, as shadow, raised fill and rim, each over the one before.
 */
#include "product/widgets/PopupFrame.h"

#include <algorithm>

void paintPopupFrame (juce::Graphics& g, int w, int h, float s)
{
    const auto a = (float) scaledLength (4.0f, s);
    juce::Path frame;
    // The max calls keep the width and height at zero where the component is smaller than twice
    // the inset.
    frame.addRoundedRectangle (a, a, std::max (0.0f, (float) w - 2.0f * a), std::max (0.0f, (float) h - 2.0f * a),
                               3.0f * s, 3.0f * s, true, true, true, true);

    juce::DropShadow (juce::Colour (0x55000000), scaledLength (2.0f, s), {}).drawForPath (g, frame);

    g.setColour (juce::Colour (0xff343434));
    g.fillPath (frame, juce::AffineTransform::translation (0.0f, -2.0f * s));

    g.setColour (juce::Colour (0xff3d3d3d));
    g.strokePath (frame, juce::PathStrokeType (s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  juce::AffineTransform::translation (0.5f, -2.5f * s));
}
