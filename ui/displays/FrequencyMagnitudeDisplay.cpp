/*
 * Stacks a transparent plot with three curve layers over the grid background and keeps both in
 * step with the scale. The constructor sets up the layers once, setCurve passes data to one of
 * them, and resized derives the plot's position and line widths from the scale. The display owns
 * the layers; the plot is handed plain pointers to them.
 */
#include "ui/displays/FrequencyMagnitudeDisplay.h"

#include "ui/foundations/Palettes.h"

namespace
{
int t (double x) { return (int) x; }
} // namespace

FrequencyMagnitudeDisplay::FrequencyMagnitudeDisplay()
    : strokeColours { MainPalette[6], MainPalette[26], MainPalette[17] }
{
    // Not opaque: outside its panel the display paints nothing, and the editor's
    // backdrop must show there.
    for (size_t i = 0; i < layerCount; ++i)
        fillColours[i] = strokeColours[i].withAlpha ((juce::uint8) std::min (255, juce::roundToInt (strokeColours[i].getAlpha() * 0.25f)));

    plot.setInterceptsMouseClicks (false, false);
    plot.setBufferedToImage (true);
    background.setOpaque (false);
    background.setBufferedToImage (true);
    background.setInterceptsMouseClicks (false, false);

    for (size_t i = 0; i < layerCount; ++i)
    {
        layers[i] = std::make_unique<PlotLayer>();
        auto& layer = *layers[i];
        layer.setRange (0.0f, 1.0f, 15.0f, 30000.0f);
        layer.fillEnabled = i == 1;
        layer.fillColour = fillColours[i];
        layer.update (false);
        layer.setBufferedToImage (false);
        plot.addLayer (&layer);
    }

    // Added first so that it lies beneath the plot.
    addAndMakeVisible (background);
    addAndMakeVisible (plot);
}

bool FrequencyMagnitudeDisplay::setCurve (int layer, const double* x, const double* y, int count, int curveIndex,
                                          bool deferRecalculate)
{
    // Only the layer number is checked here; the curve index and data go on to the layer as they
    // are.
    if (! juce::isPositiveAndBelow (layer, layerCount))
        return false;
    return layers[(size_t) layer]->setCurve (x, y, count, curveIndex, deferRecalculate);
}

void FrequencyMagnitudeDisplay::resized()
{
    const double s = scale;
    background.setBounds (getLocalBounds());
    // The same left edge as the background's own plot area, so curves and grid line up.
    const int left = t (36.5 * s);
    plot.setBounds (left, t (12.5 * s), std::max (0, getWidth() - left), std::max (0, getHeight() + t (-37.5 * s)));

    const float width = 1.5f * scale;
    for (size_t i = 0; i < layerCount; ++i)
    {
        auto& layer = *layers[i];
        // Layers are updated only when their stroke differs, so a plain resize at the same scale
        // skips this.
        if (! layer.strokeEnabled || layer.strokeWidth != width || layer.strokeColour != strokeColours[i])
        {
            layer.strokeEnabled = true;
            layer.strokeWidth = width;
            layer.strokeColour = strokeColours[i];
            layer.update (false);
        }
        // Lines and fill fade out over the outer 50 pixels at both ends.
        layer.setEdgeFades (t (50.5 * s), t (50.5 * s));
    }
}

void FrequencyMagnitudeDisplay::setScale (float s)
{
    scale = s;
    repaint();
    background.scale = s;
    background.repaint();
    // Called directly because a new scale need not change the component's size, and the layout
    // depends on both.
    resized();
    for (auto& layer : layers)
        layer->update (false);
}
