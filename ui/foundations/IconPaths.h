#pragma once

#include <juce_graphics/juce_graphics.h>

// Vector outlines of the product's button icons, filled with the non-zero winding rule.
// They are built from their design geometry rather than stored as binary path data.

// A microscope in a design square of 512 x 512: tube, arm with foot, stage.
juce::Path makeMicroscopeIconPath();

// A lacquer disc in a design square of 547.74 x 547.74: a filled disc with two
// quarter-ring grooves in its upper right quadrant, an empty ring around a filled label,
// and an empty spindle hole.
juce::Path makeDiscIconPath();
