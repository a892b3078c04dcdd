#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "product/inspection/SeriesHistogram.h"
#include "ui/displays/HeatMapZone.h"

// The bar chart of one series histogram, each bar coloured by where its lower edge lies
// in the series' heat-map zone.
class HistogramComponent : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;

    // The colour of a value (in the zone's unit) under zone, as the bars take it.
    static juce::Colour colourFor (const HeatMapZone& zone, float value);

    const SeriesHistogram* series = nullptr; // not owned
    const HeatMapZone* zone = nullptr;       // not owned
    float factor = 1.0f;                     // multiplies bin values before the zone compares them
};
