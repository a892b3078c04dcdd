#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// Knobs whose value arc runs from the right end of the track, for values read from the top
// of their range down.
class LookAndFeelInvertedSlider : public LookAndFeelCustom
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
};
