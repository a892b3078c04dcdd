#pragma once

#include "ui/lookandfeel/LookAndFeelIconButton.h"

// The product's push button with a microscope icon.
class LookAndFeelMicroscopeIconButton : public LookAndFeelIconButton
{
public:
    void drawIcon (juce::Graphics&, juce::Rectangle<int> area) override;
};
