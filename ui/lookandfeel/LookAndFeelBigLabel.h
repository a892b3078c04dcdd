#pragma once

#include "ui/foundations/ScalableLookAndFeel.h"

// Large bold titles of the overlays: dark embossed text, one line, no frame.
class LookAndFeelBigLabel : public juce::ScalableLookAndFeel
{
public:
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
