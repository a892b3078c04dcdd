/*
 * Adds a thermometer to a number box and limits repainting to visible changes. Both setters store
 * the values through the base class and then compare the column's rounded rise and its hot state
 * with the pair last shown. paint works out the same rise and state again, so the two calculations
 * must stay alike.
 */
#include "product/widgets/TempBoxMeter.h"

#include <cmath>

#include "product/widgets/ThermometerIcon.h"
#include "product/widgets/WidgetPixels.h"
#include "ui/foundations/Palettes.h"

using widgetpixels::round;

void TempBoxMeter::resized()
{
    GenericMeter::resized();
    layOutTitle();
    valueLabel.setBounds (0, getHeight() - round (26.0f * scale), valueLabelWidth(), round (20.0f * scale));
    // Placed from the value label's bounds, which therefore have to be set first.
    unitLabel.setBounds (valueLabel.getRight() + round (4.0f * scale), valueLabel.getY() + round (2.0f * scale),
                         round (20.0f * scale), round (18.0f * scale));
}

juce::Rectangle<int> TempBoxMeter::thermometerArea() const
{
    return juce::Rectangle<int> (round (25.0f * scale), round (20.0f * scale), round (21.0f * scale),
                                 round (53.0f * scale))
        .getIntersection (getLocalBounds());
}

std::pair<int, bool> TempBoxMeter::thermometerPixels() const
{
    return { round (28.0f * scale * columnFraction (value, upperLimit)), value >= upperLimit || value2 >= upperLimit };
}

void TempBoxMeter::repaintThermometerIfMoved()
{
    // The stored pair starts with -1, which no column height matches, so the first comparison
    // leads to a repaint.
    const auto shown = thermometerPixels();
    if (shown == shownThermometer)
        return;
    shownThermometer = shown;
    repaint (thermometerArea());
}

void TempBoxMeter::setValue (float v)
{
    BoxMeter::setValue (v);
    repaintThermometerIfMoved();
}

void TempBoxMeter::setValues (float a, float b)
{
    if (a == value)
        return;
    storeValues (a, b);
    repaintThermometerIfMoved();
}

float TempBoxMeter::columnFraction (float v, float limit)
{
    // Written as a negated test so that a NaN limit also lands here and gives an empty column.
    if (! (limit > 0.0f))
        return v >= limit ? 1.0f : 0.0f;
    const float f = v / limit;
    return std::isnan (f) ? 0.0f : juce::jlimit (0.0f, 1.0f, f);
}

void TempBoxMeter::paint (juce::Graphics& g)
{
    BoxMeter::paint (g);
    const float s = scale;

    const auto& icon = thermometerIconPath();
    g.setColour (MainPalette[8]);
    g.fillPath (icon, icon.getTransformToScaleToFit (34.0f * s, 20.0f * s, 21.0f * s, 53.0f * s, true));

    const bool hot = value >= upperLimit || value2 >= upperLimit;
    g.setColour (hot ? MainPalette[19] : boxColour);
    g.fillEllipse (37.0f * s, 55.5f * s, 9.0f * s, 9.0f * s);

    const float rise = 28.0f * s * columnFraction (value, upperLimit);
    // Top and height change together, so the foot stays at 61 design pixels, inside the bulb that
    // spans 55.5 to 64.5.
    g.fillRoundedRectangle (40.0f * s, 57.0f * s - rise, 3.0f * s, 4.0f * s + rise, s);
}
