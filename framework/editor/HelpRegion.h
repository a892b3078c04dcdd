#pragma once

#include <juce_graphics/juce_graphics.h>

// One hover region of the help mode, in the help overlay's (the editor's) coordinates.
struct HelpRegion
{
    // Where the tip goes beside the area; any other value puts it at the overlay's origin.
    enum Placement
    {
        automatic = -1,
        below = 0,
        left = 1,
        above = 2,
        right = 3,
        belowMiddle = 4
    };

    juce::Rectangle<int> area;
    juce::String helpKey;
    int placement = below;
};
