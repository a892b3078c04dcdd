/*
 * Draws the bins as bars standing on the bottom edge, with a colour worked out afresh for each bar
 * on every paint.
 */
#include "product/inspection/HistogramComponent.h"

juce::Colour HistogramComponent::colourFor (const HeatMapZone& zone, float v)
{
    const auto normal = zone.normalColour.brighter (0.5f);
    // An end that shares the normal colour is brightened with it, or the blend would drift to a
    // darker shade.
    const auto cold = zone.coldColour == zone.normalColour ? normal : zone.coldColour;
    const auto hot = zone.hotColour == zone.normalColour ? normal : zone.hotColour;

    if (v < zone.t0)
        return cold;
    // Here t0 <= v < t1 holds, so the divisor is above zero.
    if (v < zone.t1)
        return cold.interpolatedWith (normal, (v - zone.t0) / (zone.t1 - zone.t0));
    if (v <= zone.t3)
        return normal;
    if (v <= zone.t4)
        return normal.interpolatedWith (hot, (v - zone.t3) / (zone.t4 - zone.t3));
    return hot;
}

void HistogramComponent::paint (juce::Graphics& g)
{
    if (series == nullptr || zone == nullptr || series->bins.empty())
        return;

    const int n = (int) series->bins.size();
    const float width = (float) getWidth(), height = (float) getHeight();
    const float w = width / (float) n;
    const float range = series->maximum - series->minimum;
    for (int i = 0; i < n; ++i)
    {
        // Minimum 0, maximum 10, five bins and factor 2 give bar 2 the value 8.
        const float v = (series->minimum + range * (float) i / (float) n) * factor;
        const float bar = series->bins[(size_t) i] * height;
        g.setColour (colourFor (*zone, v));
        g.fillRect ((float) i * w, height - bar, w - 1.0f, bar);
    }
}
