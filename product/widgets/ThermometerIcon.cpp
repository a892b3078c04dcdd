#include "product/widgets/ThermometerIcon.h"

#include <cmath>

namespace
{
constexpr float tubeCentreX = 540.0f, tubeTopY = 138.0f;
constexpr float bulbCentreX = 539.9f, bulbCentreY = 543.2f;

// One clockwise outline: the tube's round top, its right side down into the bulb, the
// bulb round through its bottom, the tube's left side up.
void addOutline (juce::Path& path, float tubeHalfWidth, float bulbRadius, float topInset)
{
    const float topCentreY = tubeTopY + topInset + tubeHalfWidth;
    const float left = tubeCentreX - tubeHalfWidth, right = tubeCentreX + tubeHalfWidth;
    const float rightJoin = std::asin ((right - bulbCentreX) / bulbRadius);
    const float leftJoin = std::asin ((bulbCentreX - left) / bulbRadius);

    path.startNewSubPath (left, topCentreY);
    path.addCentredArc (tubeCentreX, topCentreY, tubeHalfWidth, tubeHalfWidth, 0.0f,
                        -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
    path.addCentredArc (bulbCentreX, bulbCentreY, bulbRadius, bulbRadius, 0.0f, rightJoin,
                        juce::MathConstants<float>::twoPi - leftJoin);
    path.closeSubPath();
}

// The outline as straight segments on the curves, so the path's bounds are the icon's
// own (a curve's control points lie outside it) and fitting it to a box is exact.
juce::Path flattened (const juce::Path& path)
{
    juce::Path flat;
    flat.setUsingNonZeroWinding (true);
    for (juce::PathFlatteningIterator it (path, {}, 0.05f); it.next();)
    {
        if (it.subPathIndex == 0)
            flat.startNewSubPath (it.x1, it.y1);
        flat.lineTo (it.x2, it.y2);
        if (it.closesSubPath)
            flat.closeSubPath();
    }
    return flat;
}

juce::Path buildIcon()
{
    juce::Path path;
    path.setUsingNonZeroWinding (true);
    addOutline (path, 50.4f, 89.8f, 0.0f);
    addOutline (path, 30.4f, 70.0f, 20.0f);
    for (float markY : { 194.0f, 314.0f, 434.0f })
        path.addRoundedRectangle (610.4f, markY - 10.0f, 85.2f, 20.0f, 10.0f);
    return flattened (path);
}
} // namespace

const juce::Path& thermometerIconPath()
{
    static const juce::Path icon = buildIcon();
    return icon;
}
