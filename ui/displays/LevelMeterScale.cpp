/*
 * Draws a ruler of decibel values along the right edge of the view. Minor ticks and labels both
 * hand yOf a distance below rangeMax, so they share one mapping to pixels and stay aligned with
 * each other. Nothing is drawn while the range is not drawable.
 */
#include "ui/displays/LevelMeterScale.h"

#include <cmath>

#include "ui/foundations/EmbeddedFonts.h"

LevelMeterScale::LevelMeterScale()
{
    insetTop = 10.0f;
    insetBottom = 10.0f;
    rangeMin = -36.0f;
    rangeMax = 6.0f;
    rangeSpan = 42.0f;
    updateContentArea();
}

void LevelMeterScale::resized()
{
    ScalableComp::resized();
    updateContentArea();
}

void LevelMeterScale::paint (juce::Graphics& g)
{
    if (! hasDrawableRange())
        return;

    drawMinorTicks (g);
    drawLabels (g);
}

int LevelMeterScale::yOf (float offsetFromTop) const
{
    // Adding 0.5 before the cast puts ticks and labels on the nearest whole pixel.
    return (int) (insetTop + offsetFromTop * pixelsPerUnit() + 0.5f);
}

void LevelMeterScale::drawMinorTicks (juce::Graphics& g)
{
    // The long ranges would crowd a tick per unit.
    const bool longRange = rangeMin == -52.0f || rangeMin == -60.0f || rangeMin == -70.0f || rangeMin == -80.0f;
    const int step = longRange ? 2 : 1;
    const float w = (float) getWidth();

    g.setColour (labelColour.withMultipliedBrightness (0.3f));
    // The count stops short of rangeSpan, so the bottom end gets no minor tick: a span of 42 gives
    // offsets 0 to 41.
    for (int i = 0; i < (int) rangeSpan; i += step)
        g.drawRect (juce::Rectangle<float> (w - 2.0f * scale, (float) yOf ((float) i), 2.0f * scale, scale), 1.0f);
}

void LevelMeterScale::drawLabels (juce::Graphics& g)
{
    const int step = juce::jmax (1, labelStep);
    const float w = (float) getWidth();
    const int textRight = getWidth() - (int) (8.0f * scale + 0.5f);
    const int baselineOffset = (int) (4.0f * scale + 0.5f);
    const auto tickColour = labelColour.withMultipliedBrightness (0.9f);

    g.setFont (makeSemiBoldFont (14.0f * scale));
    for (int v = (int) std::floor (rangeMin); v <= (int) std::ceil (rangeMax); ++v)
    {
        // The remainder test works for negative values too: with a step of 3, -36 gets a label and
        // -35 (remainder -2) is skipped.
        if (v % step != 0)
            continue;

        const int y = yOf (rangeMax - (float) v);
        g.setColour (labelColour);
        g.drawSingleLineText (juce::String (v), textRight, y + baselineOffset, juce::Justification::right);
        g.setColour (tickColour);
        g.drawRect (juce::Rectangle<float> (w - 3.0f * scale, (float) y, 3.0f * scale, scale), 1.0f);
    }
}
