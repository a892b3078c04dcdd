#pragma once

#include "framework/overlays/WindowOverlay.h"

// A question with a confirm button and "Cancel": confirming sends the dialog's action
// message and then asks to be closed; "Cancel" only asks to be closed.
class ConfirmOverlay : public WindowOverlay
{
public:
    ConfirmOverlay (const juce::String& title, const juce::String& confirmCaption, const juce::String& actionMessage,
                    ButtonRow buttonRow);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton confirmButton, cancelButton;

protected:
    // The question, drawn over the panel.
    virtual void paintQuestion (juce::Graphics& g) = 0;

private:
    juce::String actionMessage;
    ButtonRow buttonRow;
};
