#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/Palettes.h"

// A filled area of its own, so the page can move it under the chosen tab without repainting
// the whole block.
class BackgroundRect : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (MainPalette[10]); }
};
