#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A text editor for names typed in overlays and dialogs: gaining the keyboard focus is
// handled like losing it, so the text is never selected on focus and listeners hear of
// every focus change as a focus loss.
class BetterTextEditor : public juce::TextEditor
{
public:
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
};
