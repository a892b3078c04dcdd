/*
 * Draws the scale around a knob: ticks, heavier marks at both ends and at an optional marker, and
 * an optional band. resized() fixes the circle that the painting methods share, so bounds must be
 * set before anything appears. Angles are in degrees until the wedges are built.
 */
#include "ui/controls/RotaryRuler.h"

namespace
{
void addWedge (juce::Path& path, juce::Rectangle<float> circle, float angleDegrees, float halfWidthRadians, float inner)
{
    const float a = juce::degreesToRadians (angleDegrees);
    path.addPieSegment (circle, a - halfWidthRadians, a + halfWidthRadians, inner);
}

// Shadow first, offset down and right by one scaled pixel, then the shape itself.
void fillWithShadow (juce::Graphics& g, const juce::Path& path, float offset, const juce::FillType& shadow,
                     const juce::FillType& fill)
{
    g.setFillType (shadow);
    g.fillPath (path, juce::AffineTransform::translation (offset, offset));
    g.setFillType (fill);
    g.fillPath (path);
}
} // namespace

RotaryRuler::RotaryRuler()
{
    // Lets clicks through to whatever lies beneath the ruler.
    setInterceptsMouseClicks (false, false);
}

void RotaryRuler::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    circleSize = std::min (w, h);
    // Centres the circle across a wide area; in a tall one it stays at the top left.
    circleX = h < w ? (w + 0.5f - h) * 0.5f : 0.0f;
    circleY = 0.0f;
}

float RotaryRuler::angleOf (float normalisedValue) const
{
    // A parameter whose display range is a single point puts every value at the start.
    const float range = high - low;
    // With low 0.2 and high 0.6, a value of 0.3 lies at 0.25 of the span. Nothing is clamped: a
    // value outside low to high lands outside the sweep.
    const float proportion = range > 0.0f ? (normalisedValue - low) / range : 0.0f;
    return startAngle + proportion * span;
}

float RotaryRuler::tickHalfWidth() const
{
    // Divides the scale out, so the width class doesn't change with the UI: 90 pixels at scale 1.5
    // count as 60 and give 0.0552.
    const float designSize = circleSize / scale;
    return designSize < 60.0f ? 0.0644f : (designSize < 80.0f ? 0.0552f : 0.046f);
}

juce::FillType RotaryRuler::tickFill (juce::Colour colour) const
{
    if (fadeMode != 0 && fadeMode != 1)
        return colour;

    // The cast picks the 0 to 255 overload of withAlpha; an alpha of 200 becomes 20.
    const auto faint = colour.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (colour.getAlpha() * 0.1f)));
    const auto left = fadeMode == 0 ? faint : colour;
    const auto right = fadeMode == 0 ? colour : faint;
    return juce::ColourGradient (left, circleX, 0.0f, right, circleX + circleSize, 0.0f, false);
}

void RotaryRuler::paintTicks (juce::Graphics& g, float t) const
{
    if (tickCount <= 0)
        return;

    // tickCount counts the intervals, so 10 draws 11 ticks, both ends included.
    juce::Path ticks;
    for (int i = 0; i <= tickCount; ++i)
        addWedge (ticks, circle(), startAngle + (float) i * span / (float) tickCount, 0.4f * t, 0.904f);

    fillWithShadow (g, ticks, scale, tickFill (shadowColour), tickFill (tickColour));
}

void RotaryRuler::paintMarks (juce::Graphics& g, float t) const
{
    const auto grown = circle().expanded (scale * 0.5f);
    juce::Path marks;
    addWedge (marks, grown, startAngle, 0.6f * t, 0.88f);
    addWedge (marks, grown, endAngle, 0.6f * t, 0.88f);
    // A marker of 0 or less means none.
    if (marker > 0.0f)
        addWedge (marks, grown, angleOf (marker), 0.6f * t, 0.88f);

    fillWithShadow (g, marks, scale, shadowColour, tickColour);
}

void RotaryRuler::paintBand (juce::Graphics& g) const
{
    juce::Path band;
    // Reaches 5 degrees past the end marks on both sides.
    band.addPieSegment (circle().reduced (7.0f * scale), juce::degreesToRadians (startAngle - 5.0f),
                        juce::degreesToRadians (endAngle + 5.0f), 0.79f);
    g.setColour (juce::Colour (0x44000000));
    g.fillPath (band);
}

void RotaryRuler::paint (juce::Graphics& g)
{
    // Also protects tickHalfWidth from dividing by a zero scale.
    if (circleSize <= 0.0f || scale <= 0.0f)
        return;

    const float t = tickHalfWidth();
    paintTicks (g, t);
    paintMarks (g, t);
    if (bandOn)
        paintBand (g);
}
