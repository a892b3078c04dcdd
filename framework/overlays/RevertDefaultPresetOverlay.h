#pragma once

#include "framework/overlays/ConfirmOverlay.h"

// Asks whether to return the default preset to its factory setting.
class RevertDefaultPresetOverlay : public ConfirmOverlay
{
public:
    explicit RevertDefaultPresetOverlay (const juce::String& title);

protected:
    void paintQuestion (juce::Graphics& g) override;
};
