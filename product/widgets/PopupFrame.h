#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Integer length of a design length n at UI scale s: the integer part of n * s + 0.5.
inline int scaledLength (float n, float s)
{
    return (int) (n * s + 0.5f);
}

// The frame of the small popup panels of the main page: a dark rounded panel with a soft
// shadow and a faint rim, inset by 4 design pixels, in a component of size w x h at scale s.
void paintPopupFrame (juce::Graphics& g, int w, int h, float s);
