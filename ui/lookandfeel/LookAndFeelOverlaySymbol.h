#pragma once

#include "ui/lookandfeel/LookAndFeelOverlay.h"

// Buttons whose text is a FontAwesome glyph: overlay boxes with an embossed symbol, and
// toggles that are a bare symbol.
class LookAndFeelOverlaySymbol : public LookAndFeelOverlay
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
