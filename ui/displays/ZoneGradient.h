#pragma once

#include "ui/displays/HeatMapZone.h"

// Rebuilds a vertical gradient from (0, height) at the bottom to (0, 0) at the top so that
// a value v drawn at v / total of the height takes the zone's colour: stops at the zone's
// edges divided by total, each only within 0 .. 1. The normal colour, and a cold or hot
// colour equal to it, are lightened a third of the way to white.
//
// When the first edge lies above full scale only the first two stops of the gradient are
// recoloured. A total that is not positive, or an edge that is not finite, is refused:
// the gradient is left as it was and the result is false.
bool makeZoneGradient (juce::ColourGradient& gradient, const HeatMapZone& zone, float height, float total);
