#pragma once

#include "ui/foundations/ScalableComp.h"

// The small vector picture of a series quantity on its statistics panel: 0 excursion,
// 1 width, 2 velocity, 3 land; any other kind draws nothing.
class PanelIcon : public ScalableComp
{
public:
    void paint (juce::Graphics&) override;

    int kind = 0;
};
