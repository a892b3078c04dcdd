/*
 * Sends both focus changes through the base editor's handling of a focus loss.
 */
#include "ui/controls/BetterTextEditor.h"

void BetterTextEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
}

void BetterTextEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
}
