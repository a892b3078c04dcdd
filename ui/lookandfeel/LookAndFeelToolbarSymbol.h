#pragma once

#include "ui/lookandfeel/LookAndFeelToolbar.h"

// Toolbar toggles whose text is one FontAwesome glyph (undo, redo, help, settings,
// previous and next preset), each glyph at the height that balances it with the others.
class LookAndFeelToolbarSymbol : public LookAndFeelToolbar
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

    // The glyph height for a button text at scale 1.
    static float glyphHeight (const juce::String& buttonText);
};
