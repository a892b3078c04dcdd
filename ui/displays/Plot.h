#pragma once

#include <vector>

#include "ui/displays/PlotLayer.h"

// Plot layers stacked over each other, each covering the whole plot. The plot does not
// own its layers.
class Plot : public juce::Component
{
public:
    // Adds the layer as a hidden child: it shows once it has a curve.
    void addLayer (PlotLayer* layer);

    void paint (juce::Graphics&) override {}
    void resized() override;

    const std::vector<PlotLayer*>& getLayers() const { return layers; }

private:
    std::vector<PlotLayer*> layers;
};
