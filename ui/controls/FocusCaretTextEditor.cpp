/*
 * Shows the caret before the base editor handles a focus gain and hides it after the loss is
 * handled.
 */
#include "ui/controls/FocusCaretTextEditor.h"

FocusCaretTextEditor::FocusCaretTextEditor()
{
    setCaretVisible (false);
}

void FocusCaretTextEditor::focusGained (FocusChangeType cause)
{
    setCaretVisible (true);
    juce::TextEditor::focusGained (cause);
}

void FocusCaretTextEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    setCaretVisible (false);
}
