#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Widens or narrows a toggle button to its text (at most 13 pixels high) plus room for
// the tick box; its position and height stay.
void fitToggleButtonWidthToText (juce::ToggleButton& button);
