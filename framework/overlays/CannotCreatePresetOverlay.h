#pragma once

#include "framework/overlays/WindowOverlay.h"

// Tells the user that every user preset slot is in use; "Ok" only closes it.
class CannotCreatePresetOverlay : public WindowOverlay
{
public:
    explicit CannotCreatePresetOverlay (const juce::String& title);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton okButton;
};
