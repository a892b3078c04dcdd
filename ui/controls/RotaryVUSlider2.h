#pragma once

#include "ui/controls/RotaryVUSlider.h"

// The level-ring knob on the product's 280-degree knob face: the ring follows the knob's
// track around the slider's top square, and knob and rings are painted beneath the
// slider's children.
class RotaryVUSlider2 : public RotaryVUSlider
{
public:
    using RotaryVUSlider::RotaryVUSlider;

    void paint (juce::Graphics& g) override { paintKnobAndRings (g, false, getHeight()); }
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;

protected:
    RingShape ringShape() const override;
    RingShape secondRingShape() const override;
};
