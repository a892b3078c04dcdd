/*
 * Lets a preset be created only under a name that PresetNameRules accepts, then passes that name
 * on through a public field and an action message.
 */
#include "framework/overlays/AddUserPresetOverlay.h"

#include "framework/overlays/OverlayMessages.h"
#include "framework/overlays/PresetNameRules.h"

AddUserPresetOverlay::AddUserPresetOverlay (const juce::String& titleText, ParamController* paramController)
    : NameEntryOverlay (titleText, "Create preset", "You are about to create a new global user preset.",
                        "New preset name:"),
      actionPrefix (OverlayMessages::addUserPresetPrefix), controller (paramController)
{
    nameEditor.setName ("presetNameEditor");
    setDesignSize (360.5f, 140.5f);
}

bool AddUserPresetOverlay::nameRuleHolds (const juce::String& text)
{
    return PresetNameRules::canCreate (*controller, text);
}

void AddUserPresetOverlay::confirm()
{
    // Set before the messages go out: they do not carry the name, so the receiver has to read it
    // here.
    newPresetName = nameEditor.getText().trim();
    sendActionMessage (actionPrefix + OverlayMessages::addAction);
    sendChangeMessage();
}
