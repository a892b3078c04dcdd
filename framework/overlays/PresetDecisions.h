#pragma once

#include "framework/core/ParamController.h"
#include "framework/overlays/WindowOverlay.h"

// What the editor does with the preset dialogs' decisions, through the parameter
// controller and the presets file. Each operation takes the parameter lock, then the
// preset-file lock, checks again what the dialog checked (the slot it was opened for,
// the name rules), and says what came of it; a failed write of the presets file leaves
// the presets as they were and says so, for the user to be told. After changed the
// editor hands the parameters to the processor and the host.
namespace PresetDecisions
{
enum class Outcome
{
    changed,
    unchanged, // nothing to do: what the dialog checked no longer holds
    notWritten // the presets file could not be written (or read): nothing changed
};

// Carries out a preset decision sent by the overlay shown in the dialog: the message
// of an overlay that is not the one shown does nothing.
Outcome perform (const juce::String& message, WindowOverlay* dialogOverlay, ParamController& controller);

// The live state becomes a new user preset in the first free user slot, which becomes
// current; the slot it came from returns to its stored form.
Outcome createUserPreset (ParamController& controller, const juce::String& name);
// Renames the current preset (when the name differs) and stores it; only for slot,
// when it is current and a user slot in use.
Outcome overwriteUserPreset (ParamController& controller, int slot, const juce::String& name);
// Marks the user preset in slot deleted in the presets file, when slot is current and
// in use, forgets the history entries that would return to it or edited it, and makes
// current the slot the history came from (the default preset when it names none).
Outcome deleteUserPreset (ParamController& controller, int slot);
// The live state is stored as the default preset, which becomes current; the slot it
// came from returns to its stored form.
Outcome overwriteDefaultPreset (ParamController& controller);
// The default preset goes back to its factory values and becomes current; its stored
// version is marked deleted. One undo step brings the previous values back.
Outcome revertDefaultPreset (ParamController& controller);
} // namespace PresetDecisions
