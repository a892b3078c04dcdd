#pragma once

#include "ui/foundations/ScalableButton.h"

// An indicator lamp drawn from the embedded LED strips: the unlit lamp, with the lit lamp
// of one of five colours over it at the opacity of level. The owner writes level and
// colourIndex and repaints.
class LEDComponent : public ScalableButton
{
public:
    enum Colour { blue, pink, green, orange, white, numColours };

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    // The strip for a UI scale of 1, 1.25 or 1.5, and its cell size; an invalid image
    // and 0 for any other scale. A strip is six square cells stacked vertically: the
    // unlit lamp, then the lit lamp in each colour.
    static juce::Image getStrip (float scale);
    static int getCellSize (float scale);

    float level = 0.0f;  // 0..1; 0.01 or less is unlit
    int colourIndex = 0; // a Colour; indices outside the strip are clamped to it
};
