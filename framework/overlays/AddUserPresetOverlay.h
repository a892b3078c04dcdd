#pragma once

#include "framework/core/ParamController.h"
#include "framework/overlays/NameEntryOverlay.h"

// Asks for the name of a new user preset. "Create preset" is enabled exactly while the
// trimmed name is well formed and no preset has it in any letter case; Return obeys the
// same rule. Accepting keeps the trimmed name in newPresetName for the editor, sends
// actionPrefix + "add" and asks to be closed.
class AddUserPresetOverlay : public NameEntryOverlay
{
public:
    AddUserPresetOverlay (const juce::String& title, ParamController* controller);

    juce::String newPresetName;
    juce::String actionPrefix;

protected:
    bool nameRuleHolds (const juce::String& text) override;
    void confirm() override;

    ParamController* controller;
};
