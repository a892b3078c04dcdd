#pragma once

#include <utility>

#include "product/widgets/BoxMeter.h"

// The cutter-head temperature box: a number box with a thermometer whose bulb and column
// take the value's colour and whose column rises with the value up to the upper limit.
// A new value repaints only the thermometer, and only when it moves the column's top by
// a pixel or turns the colour.
class TempBoxMeter : public BoxMeter
{
public:
    TempBoxMeter() = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    void setValue (float v) override;
    void setValues (float a, float b) override;

    // How far up the column stands, 0 to 1: value / upperLimit, limited. An upper limit
    // of 0 or below has no scale: the column is full at or above it, else empty.
    static float columnFraction (float value, float upperLimit);

    // The area that holds the bulb and the column, in the box's coordinates.
    juce::Rectangle<int> thermometerArea() const;

private:
    // The column's rise in whole pixels and whether it is hot.
    std::pair<int, bool> thermometerPixels() const;
    void repaintThermometerIfMoved();

    std::pair<int, bool> shownThermometer { -1, false }; // as last asked to repaint

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TempBoxMeter)
};
