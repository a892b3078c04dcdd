/*
 * Fills its whole area with a single palette colour, as a backdrop.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/foundations/Palettes.h"

class BackgroundRect : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (MainPalette[10]); }
};
