/*
 * Turns a proportion into an angle and fills one wedge twice, shadow first.
 */
#include "ui/controls/KnobPointer.h"

void drawKnobPointer (juce::Graphics& g, int width, int height, float proportion, float scale)
{
    const float size = (float) std::min (width, height);
    if (size <= 0.0f || ! std::isfinite (proportion))
        return;

    // Angles run clockwise from the top: 0 gives -132 degrees, 0.5 points straight up, 1 gives
    // +132.
    const float angle = juce::degreesToRadians (juce::jlimit (0.0f, 1.0f, proportion) * 264.0f - 132.0f);
    const float x = height < width ? (float) (int) (((float) width + 0.5f - (float) height) * 0.5f) : 0.0f;

    // The rim width of a wedge of +-0.0144 radians; below 1.2 pixels the wedge widens.
    const float referenceWidth = size * std::sin (0.0144f);
    // At size 64 the reference is about 0.92 pixels, so the half width grows from 0.048 to about
    // 0.0625.
    const float halfWidth = referenceWidth < 1.2f ? 0.048f * 1.2f / referenceWidth : 0.048f;

    juce::Path pointer;
    pointer.addPieSegment (x, 0.0f, size, size, angle - halfWidth, angle + halfWidth, 0.866f);

    g.setColour (juce::Colour (0x25000000));
    g.fillPath (pointer, juce::AffineTransform::translation (scale, scale));
    g.setColour (juce::Colours::white);
    g.fillPath (pointer);
}
