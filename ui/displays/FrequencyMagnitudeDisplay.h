#pragma once

#include <array>
#include <memory>

#include "ui/displays/FrequencyMagnitudeBackground.h"
#include "ui/displays/Plot.h"

// How a sine of fixed level turns into groove geometry over frequency: three curves on
// the plot's log micrometre axis over the grid of a FrequencyMagnitudeBackground. Layers
// 0 and 2 draw a line each; layer 1 fills the band between its two curves and draws a
// line on its first.
class FrequencyMagnitudeDisplay : public ScalableComponent, public juce::ChangeBroadcaster
{
public:
    static constexpr int layerCount = 3;

    FrequencyMagnitudeDisplay();

    void resized() override;
    void setScale (float s);

    // Sets curve curveIndex (0 or 1) of a layer; see PlotLayer::setCurve. False when the
    // layer does not exist or the curve is refused.
    bool setCurve (int layer, const double* x, const double* y, int count, int curveIndex, bool deferRecalculate);

    PlotLayer& getLayer (int index) { return *layers[(size_t) index]; }
    const PlotLayer& getLayer (int index) const { return *layers[(size_t) index]; }

    std::array<juce::Colour, layerCount> strokeColours, fillColours;
    Plot plot;
    FrequencyMagnitudeBackground background;

private:
    // Declared last: destroyed first, each leaving the plot as it goes.
    std::array<std::unique_ptr<PlotLayer>, layerCount> layers;
};
