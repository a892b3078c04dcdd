#pragma once

#include "ui/lookandfeel/LookAndFeelToolbar.h"

// An A/B state button with "B" at full strength and "A" dimmed.
class LookAndFeelToolbarBA : public LookAndFeelToolbar
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
