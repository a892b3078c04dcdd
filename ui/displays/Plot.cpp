/*
 * Stacks borrowed layers, hidden when added, and sizes each to the plot.
 */
#include "ui/displays/Plot.h"

void Plot::addLayer (PlotLayer* layer)
{
    layers.push_back (layer);
    addChildComponent (layer);
    layer->setVisible (false);
}

void Plot::resized()
{
    for (auto* layer : layers)
        layer->setBounds (getLocalBounds());
}
