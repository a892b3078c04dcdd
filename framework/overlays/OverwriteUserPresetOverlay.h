#pragma once

#include "framework/overlays/AddUserPresetOverlay.h"

// Renames and stores the current user preset. Opens with the current preset's name, which
// stays acceptable; another name is accepted when no preset has it in any letter case.
// Keeps the slot it was opened for, so the editor stores only that preset.
class OverwriteUserPresetOverlay : public AddUserPresetOverlay
{
public:
    OverwriteUserPresetOverlay (const juce::String& title, ParamController* controller);

    int presetSlot = -1;

protected:
    bool nameRuleHolds (const juce::String& text) override;
};
