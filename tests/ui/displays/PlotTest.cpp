/*
 * Checks that layers added to a plot take its full size and stay hidden until they are given a
 * curve.
 */
#include <gtest/gtest.h>

#include "ui/displays/Plot.h"

TEST (Plot, LayersCoverThePlotAndShowOnceTheyHaveACurve)
{
    PlotLayer a, b;
    Plot plot;
    plot.addLayer (&a);
    plot.addLayer (&b);
    plot.setBounds (10, 20, 300, 120);

    for (auto* layer : { &a, &b })
    {
        EXPECT_EQ (layer->getParentComponent(), &plot);
        // Bounds are relative to the plot, so its own offset of 10, 20 does not appear.
        EXPECT_EQ (layer->getBounds(), juce::Rectangle<int> (0, 0, 300, 120));
        EXPECT_FALSE (layer->isVisible());
    }
    EXPECT_EQ (plot.getLayers(), (std::vector<PlotLayer*> { &a, &b }));

    const double x[] = { 100.0, 1000.0 }, y[] = { 1.0e-5, 2.0e-5 };
    a.setCurve (x, y, 2, 0, false);
    EXPECT_TRUE (a.isVisible());
    EXPECT_FALSE (b.isVisible());
}
