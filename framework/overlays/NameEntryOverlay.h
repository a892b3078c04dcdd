#pragma once

#include "framework/overlays/WindowOverlay.h"
#include "ui/controls/BetterTextEditor.h"

// A dialog that asks for a name: a sentence, a captioned name field limited to 32
// characters of the preset-name alphabet, a confirm button that is enabled exactly
// while the dialog's name rule holds, and "Cancel". Return in the field confirms when
// the dialog's Return rule holds; "Cancel" only asks to be closed.
class NameEntryOverlay : public WindowOverlay,
                         public juce::ChangeListener,
                         public juce::TextEditor::Listener
{
public:
    NameEntryOverlay (const juce::String& title, const juce::String& confirmCaption, const juce::String& sentence,
                      const juce::String& fieldCaption);

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    // Never registered as a change listener.
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    BetterTextEditor nameEditor;
    juce::TextButton confirmButton, cancelButton;

protected:
    // Whether the confirm button may act on text (the field's whole text).
    virtual bool nameRuleHolds (const juce::String& text) = 0;
    // Whether Return may act on text; by default the button's rule.
    virtual bool returnRuleHolds (const juce::String& text) { return nameRuleHolds (text); }
    // Carries out the decision: at most one action message, then the change message.
    virtual void confirm() = 0;

    // Enables the confirm button by the name rule on the field's present text.
    void refreshConfirmButton();

    juce::String sentence, fieldCaption;
};
