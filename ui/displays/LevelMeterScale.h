#pragma once

#include "ui/foundations/ScalableView.h"

// The decibel scale beside a level meter: a minor tick at every unit (every second unit
// for the long ranges) and a label with a major tick at every multiple of labelStep.
class LevelMeterScale : public ScalableView
{
public:
    LevelMeterScale();

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Colour labelColour { 0xffffffff };
    // Values below 1 are drawn as 1.
    int labelStep = 3;

private:
    void drawMinorTicks (juce::Graphics& g);
    void drawLabels (juce::Graphics& g);
    int yOf (float offsetFromTop) const;
};
