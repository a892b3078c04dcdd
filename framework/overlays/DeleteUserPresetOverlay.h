#pragma once

#include "framework/overlays/ConfirmOverlay.h"

// Asks whether to delete the preset named in presetName. The editor sets the name and
// the slot the dialog was opened for, so only that preset is deleted.
class DeleteUserPresetOverlay : public ConfirmOverlay
{
public:
    explicit DeleteUserPresetOverlay (const juce::String& title);

    // The question, with the preset name between double quotes.
    juce::String question() const;

    juce::String presetName;
    int presetSlot = -1;

protected:
    void paintQuestion (juce::Graphics& g) override;
};
