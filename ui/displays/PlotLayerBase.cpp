/*
 * Holds a plot's axis ranges and the logarithms of its x limits.
 */
#include "ui/displays/PlotLayerBase.h"

void PlotLayerBase::setRange (float newYMin, float newYMax, float newXMin, float newXMax)
{
    if (! (newXMin > 0.0f && newXMax > newXMin && std::isfinite (newXMax)))
        return;

    yMin = newYMin;
    yMax = newYMax;
    xMin = newXMin;
    xMax = newXMax;
    lnXMin = std::log (xMin);
    lnXMax = std::log (xMax);
    // Comes last because overrides read the new limits and logarithms.
    recalculate();
}

void PlotLayerBase::update (bool repaintNow)
{
    recalculate();
    if (repaintNow)
        repaint();
}
