#pragma once

#include <juce_graphics/juce_graphics.h>

// The thermometer of the temperature box in its own units (x 450.1 to 695.6, y 138 to
// 633): a tube with a round top opening into a round bulb, an inner outline of the same
// direction (so the non-zero fill shows a solid silhouette) and three scale marks with
// round ends to the right of the tube. Built once.
const juce::Path& thermometerIconPath();
