/*
 * Turns the add dialog into an overwrite dialog by replacing its wording, prefix and name rule
 * after the base constructor has run.
 */
#include "framework/overlays/OverwriteUserPresetOverlay.h"

#include "framework/overlays/OverlayMessages.h"
#include "framework/overlays/PresetNameRules.h"

OverwriteUserPresetOverlay::OverwriteUserPresetOverlay (const juce::String& titleText, ParamController* paramController)
    : AddUserPresetOverlay (titleText, paramController)
{
    actionPrefix = OverlayMessages::overwriteUserPresetPrefix;
    confirmButton.setButtonText ("Overwrite preset");
    sentence = "You are about to overwrite the user preset.";

    {
        // One lock covers both reads, so the slot and the name belong to the same preset.
        const juce::ScopedLock lock (controller->getLock());
        presetSlot = controller->getManager().currentSlot;
        newPresetName = controller->getManager().currentState().name;
    }

    // Passing false sends no change notification, so the button must be refreshed explicitly.
    nameEditor.setText (newPresetName, false);
    refreshConfirmButton();
}

bool OverwriteUserPresetOverlay::nameRuleHolds (const juce::String& text)
{
    return PresetNameRules::canOverwrite (*controller, text);
}
