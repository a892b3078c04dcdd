#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One layer of a plot over a logarithmic frequency axis: it keeps the axis ranges and
// recomputes its per-pixel data when they change.
class PlotLayerBase : public juce::Component
{
public:
    PlotLayerBase() { setBufferedToImage (true); }

    void resized() override {}

    // x is the curve's unit (hertz) and must be a positive, rising range; any other
    // x range is refused and the previous one stays.
    virtual void setRange (float newYMin, float newYMax, float newXMin, float newXMax);
    // Recomputes the per-pixel data.
    virtual void recalculate() {}
    virtual void update (bool repaintNow);

    float yMin = 0.0f, yMax = 0.0f;
    float xMin = 1.0f, xMax = 1.0f;
    float lnXMin = 0.0f, lnXMax = 0.0f;
};
