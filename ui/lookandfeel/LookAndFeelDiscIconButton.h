#pragma once

#include "ui/lookandfeel/LookAndFeelIconButton.h"

// The product's push button with a disc icon.
class LookAndFeelDiscIconButton : public LookAndFeelIconButton
{
public:
    void drawIcon (juce::Graphics&, juce::Rectangle<int> area) override;
};
