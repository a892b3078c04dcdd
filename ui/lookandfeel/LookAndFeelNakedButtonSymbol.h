#pragma once

#include "ui/lookandfeel/LookAndFeelNakedButton.h"

// A naked button whose text is a FontAwesome glyph, bright while hovered or pressed.
class LookAndFeelNakedButtonSymbol : public LookAndFeelNakedButton
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
