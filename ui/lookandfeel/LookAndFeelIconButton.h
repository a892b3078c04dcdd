#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// The product's push button with a vector icon on the left of its text. Subclasses say
// which icon.
class LookAndFeelIconButton : public LookAndFeelCustom
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Fills the icon, proportions kept and centred, into area in the current colour.
    virtual void drawIcon (juce::Graphics&, juce::Rectangle<int> area) = 0;

protected:
    static void fillIcon (juce::Graphics&, const juce::Path& icon, juce::Rectangle<int> area);
};
