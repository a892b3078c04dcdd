#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/Palettes.h"

// Painted in the palette's panel colour, so panels and the series underline match the
// rest of the page.
class BackgroundRect : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (MainPalette[10]); }
};
