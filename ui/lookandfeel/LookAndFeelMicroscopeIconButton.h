#pragma once

#include "ui/LookAndFeelIconButton.h"

// The product's push button with a microscope icon.
class LookAndFeelMicroscopeIconButton : public LookAndFeelIconButton
{
public:
    void drawIcon (juce::Graphics&, juce::Rectangle<int> area) override;
};
