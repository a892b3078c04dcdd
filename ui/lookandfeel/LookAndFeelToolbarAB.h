#pragma once

#include "ui/lookandfeel/LookAndFeelToolbar.h"

// An A/B state button with "A" at full strength and "B" dimmed.
class LookAndFeelToolbarAB : public LookAndFeelToolbar
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
