#pragma once

#include <juce_core/juce_core.h>

// The kinds of physical value the product shows in metric or imperial units, with
// their texts and conversions. Every distance, pitch, velocity and temperature text
// comes from formatDistance. Callers pass kinds as integers; any other number is a
// kind without unit that converts one to one.
enum UnitKind : int
{
    Centimetres = 0,
    Millimetres = 1,
    Micrometres = 2,
    RevolutionsPerMillimetre = 3,
    CentimetresPerSecond = 4,
    DegreesCelsius = 5
};

struct UnitTexts
{
    juce::String metric, imperial;
    double scale = 1.0, offset = 0.0; // display value = metric value * scale + offset
};

const UnitTexts& getUnitTexts (int kind);
const juce::String& getUnitText (int kind, bool imperial);
double toDisplayUnits (int kind, double value);
double fromDisplayUnits (int kind, double value);

// Imperial values need more decimals to show the precision of the metric ones.
int getImperialDecimals (int kind, int metricDecimals);

// value is metric; decimals is the metric decimal count. Never gives "-0.0".
juce::String formatDistance (int kind, int decimals, bool imperial, bool withUnit, double value);
