#pragma once

#include "ui/foundations/ScalableComponent.h"

// The panel behind the frequency display: its dark plot area, the grid, and the axis
// labels, frequencies 20 Hz to 20 kHz across and 1 to 500 um (or 0.1 to 50 mil) up.
class FrequencyMagnitudeBackground : public ScalableComponent
{
public:
    void paint (juce::Graphics& g) override;

    // The horizontal axis: 15 Hz at 0, 30 kHz at 1, logarithmic.
    static float frequencyPosition (double hz);

    bool imperial = false; // label the vertical axis in mil

    // Where the legend's frequency badge covers the frequency axis, in pixels from the
    // plot's left edge: axis labels under it are left out, so that a translucent badge
    // (its section switched off) never shows one through its own text. Repaints on a change.
    void setAxisBadge (juce::Range<float> span);

private:
    juce::Range<float> axisBadge;

    void paintFrequencyLabels (juce::Graphics& g, int left, int bottom, int plotW) const;
    void paintLevelGrid (juce::Graphics& g, int left, int bottom, int plotW, int plotH) const;
    void paintFrequencyGrid (juce::Graphics& g, int left, int top, int bottom, int plotW) const;
};

// Draws text in the plots' bold face, ending in an ellipsis when it does not fit.
void drawPlotLabel (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height, float fontHeight,
                    juce::Justification justification, juce::Colour colour);
