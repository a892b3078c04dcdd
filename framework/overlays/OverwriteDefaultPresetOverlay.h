#pragma once

#include "framework/overlays/ConfirmOverlay.h"

// Asks whether to store the current state as the default preset.
class OverwriteDefaultPresetOverlay : public ConfirmOverlay, public juce::ChangeListener
{
public:
    explicit OverwriteDefaultPresetOverlay (const juce::String& title);

    // Never registered as a change listener.
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

protected:
    void paintQuestion (juce::Graphics& g) override;
};
