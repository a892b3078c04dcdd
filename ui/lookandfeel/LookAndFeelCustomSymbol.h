#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// The product look with FontAwesome glyphs for text: bevelled buttons with a glyph, pill
// toggles with a glyph, and glyph labels.
class LookAndFeelCustomSymbol : public LookAndFeelCustom
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};
