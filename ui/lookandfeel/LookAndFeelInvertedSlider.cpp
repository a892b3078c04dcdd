/*
 * Paints a rotary slider through the shared drawKnob in its knobFromEnd mode, leaving JUCE's
 * proportional position and angles unused.
 */
#include "ui/lookandfeel/LookAndFeelInvertedSlider.h"

void LookAndFeelInvertedSlider::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                                  juce::Slider& slider)
{
    drawKnob (g, x, y, width, height, slider, knobFromEnd);
}
