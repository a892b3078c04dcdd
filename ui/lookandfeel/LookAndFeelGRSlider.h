#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// Knobs whose value arc starts at the top of the track, for values that swing either way
// from a centre.
class LookAndFeelGRSlider : public LookAndFeelCustom
{
public:
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;
};
