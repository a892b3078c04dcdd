#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The tick scale around a rotary knob: evenly spaced ticks over the knob's 264-degree
// sweep, marks at both ends and, optionally, at one marked value (the product marks the
// factory default). Angles are in degrees, 0 straight up, clockwise positive.
class RotaryRuler : public juce::Component
{
public:
    RotaryRuler();

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The angle of a normalised parameter value on this ruler, in degrees.
    float angleOf (float normalisedValue) const;

    float startAngle = -132.0f, endAngle = 132.0f, span = 264.0f;
    float marker = -1.0f;           // normalised value to mark; <= 0 marks nothing
    float low = 0.0f, high = 1.0f;  // normalised bounds of the bound parameter's display range
    bool bandOn = false;
    int tickCount = 48;
    float scale = 1.0f;
    juce::Colour tickColour { 0xddffffff }, shadowColour { 0x55000000 };
    int fadeMode = 0; // 0 fades in from left to right, 1 fades out, else solid

    // Set by resized: the square the scale is drawn around.
    float circleX = 0.0f, circleY = 0.0f, circleSize = 0.0f;

private:
    juce::Rectangle<float> circle() const { return { circleX, circleY, circleSize, circleSize }; }
    float tickHalfWidth() const;
    juce::FillType tickFill (juce::Colour colour) const;
    void paintTicks (juce::Graphics& g, float t) const;
    void paintMarks (juce::Graphics& g, float t) const;
    void paintBand (juce::Graphics& g) const;
};
