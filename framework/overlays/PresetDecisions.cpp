/*
 * Carries out what a preset dialog decided: perform matches the message to a function, which holds
 * both locks for its whole run. Creating a user preset and storing the default share
 * storeLiveStateAs, which changes the slots first, writes the file and puts the slots back if that
 * fails. Deleting and reverting mark the file first and touch the slots only afterwards. The
 * editor learns of changes through the flags and change reasons set here, so a path that switches
 * presets has to raise them.
 */
#include "framework/overlays/PresetDecisions.h"

#include "framework/core/PresetFile.h"
#include "framework/overlays/AddUserPresetOverlay.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/OverlayMessages.h"
#include "framework/overlays/OverwriteUserPresetOverlay.h"
#include "framework/overlays/PresetNameRules.h"

namespace PresetDecisions
{
namespace
{
// Members are built in declaration order and released in reverse, whatever the order of the
// initialiser list. Keep parameters before presetFile: a thread that took the two locks the other
// way round could deadlock with this one.
struct Locks
{
    explicit Locks (ParamController& controller)
        : parameters (controller.getLock()), presetFile (SettingsStore::shared().getPresetFileLock())
    {
    }

    const juce::ScopedLock parameters, presetFile;
};

const juce::String& fileNameOf (ParamController& controller)
{
    return controller.settingsFile.settingsFileName;
}

std::vector<double> liveValues (const ParamManager& manager)
{
    std::vector<double> values ((size_t) manager.size());

    for (int i = 0; i < manager.size(); ++i)
        values[(size_t) i] = manager.getParameter (i).getValue();

    return values;
}

// Every parameter takes the slot's value (forced) and default; the string states
// become the slot's, the project strings aside.
void makeSlotLive (ParamManager& manager, int slot)
{
    const auto& state = manager.slots[(size_t) slot];

    for (int i = 0; i < manager.size(); ++i)
    {
        auto& parameter = manager.getParameter (i);
        parameter.setValue (true, state.valueAt (i));
        parameter.setDefaultValue (state.defaultAt (i));
    }

    manager.makePresetStringsLive (state.stringStates, false);
}

void refreshFlags (ParamController& controller)
{
    auto& manager = controller.getManager();
    controller.presetModified = manager.isCurrentPresetModified();
    controller.abStatesEqual = manager.abStatesEqual();
}

void makeCurrent (ParamController& controller, int slot)
{
    auto& manager = controller.getManager();

    // Compared before setCurrentSlot overwrites the old slot; storing into the slot that is
    // already current reports no selection.
    if (manager.currentSlot != slot)
        controller.changeReasons |= ParamController::presetSelected;

    manager.setCurrentSlot (slot);
    makeSlotLive (manager, slot);
}

// Also false when the file gives no root or has no presets part, so the caller then has nothing to
// mark deleted.
bool fileHoldsLivePreset (ParamController& controller, int slot)
{
    auto& manager = controller.getManager();
    const PresetFile file (manager.product, fileNameOf (controller));
    const auto root = file.read();
    const auto* presets = root != nullptr ? PresetFile::findPresets (*root) : nullptr;
    return presets != nullptr && PresetFile::findPreset (*presets, manager.presetNumber (slot), true) != nullptr;
}

// The live state moves into target under name and is written into the presets file;
// target becomes current and the slot the state came from returns to its stored form.
// Nothing changes when the file cannot be written. The caller holds both locks.
bool storeLiveStateAs (ParamController& controller, int target, const juce::String& name, bool onlyIntoFreeSlot = false)
{
    auto& manager = controller.getManager();
    const int previous = manager.currentSlot;
    // The capture comes before the copies below, so that live holds the present state and the
    // rollback copies include unsaved edits.
    manager.captureCurrentState();

    const PresetState live = manager.currentState();
    const PresetState previousBefore = manager.slots[(size_t) previous];
    const PresetState targetBefore = manager.slots[(size_t) target];

    // With slot 3 current and target 5, slot 3 takes back its saved copy and slot 5 gets the live
    // state; with both 0 there is no other slot to give back.
    if (previous != target)
        manager.slots[(size_t) previous] = manager.savedCopies[(size_t) previous];

    auto& slot = manager.slots[(size_t) target];
    slot.values = live.values;
    slot.mask.assign (slot.mask.size(), true);
    slot.stringStates = live.stringStates;
    slot.name = name;
    slot.modified = true;
    makeCurrent (controller, target);

    if (! manager.writeCurrentPresetToFile (fileNameOf (controller), onlyIntoFreeSlot))
    {
        // If previous and target are the same slot, both copies are equal, so the order of these
        // two lines does not matter. makeCurrent then puts the old values back into the live
        // parameters.
        manager.slots[(size_t) previous] = previousBefore;
        manager.slots[(size_t) target] = targetBefore;
        makeCurrent (controller, previous);
        refreshFlags (controller);
        return false;
    }

    manager.presetListChanged = true;
    refreshFlags (controller);
    return true;
}

Outcome written (bool ok)
{
    return ok ? Outcome::changed : Outcome::notWritten;
}

bool isCurrentUserPresetInUse (const ParamManager& manager, int slot)
{
    return slot == manager.currentSlot && manager.isUserSlot (slot) && manager.slots[(size_t) slot].stored;
}
} // namespace

Outcome createUserPreset (ParamController& controller, const juce::String& name)
{
    const Locks locks (controller);

    // Asked under the locks, so a thread that also takes them cannot use the name between this
    // check and the write. The name rules may take the parameter lock again, as a JUCE
    // CriticalSection is re-entrant.
    if (! PresetNameRules::canCreate (controller, name))
        return Outcome::unchanged;

    // Another process may take the slot between the search and the write, which reads
    // the file again and refuses a taken slot: then search again.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int slot = controller.getManager().findFreeUserPresetSlot (fileNameOf (controller));

        if (slot < 0)
            return Outcome::unchanged;

        // A failed try has already restored the slots, so the next one starts from the same live
        // state. A write that still fails on the third try ends in notWritten.
        if (storeLiveStateAs (controller, slot, name.trim(), true))
            return Outcome::changed;
    }

    return Outcome::notWritten;
}

Outcome overwriteUserPreset (ParamController& controller, int slot, const juce::String& name)
{
    const Locks locks (controller);
    auto& manager = controller.getManager();

    if (! isCurrentUserPresetInUse (manager, slot) || ! PresetNameRules::canOverwrite (controller, name))
        return Outcome::unchanged;

    const auto newName = name.trim();

    // For a preset called Warm, the text " Warm " trims to the same name and goes straight to
    // saving, without a rename.
    if (newName != manager.currentState().name)
        controller.renamePreset (slot, newName);

    return written (controller.saveCurrentPresetFile());
}

Outcome deleteUserPreset (ParamController& controller, int slot)
{
    const Locks locks (controller);
    auto& manager = controller.getManager();

    if (! isCurrentUserPresetInUse (manager, slot))
        return Outcome::unchanged;
    // The file comes first: if it cannot be written, nothing in memory has changed yet.
    if (! manager.markPresetDeleted (fileNameOf (controller), slot))
        return Outcome::notWritten;

    // Back to its saved copy first, so the edits made on it go with it.
    manager.revertCurrentPreset();
    manager.savedCopies[(size_t) slot].stored = false;
    manager.presetListChanged = true;
    auto fallback = controller.forgetPresetInHistory (slot);

    // A number outside 0 to slotCount() - 1, such as -1, is replaced by slot 0, the default
    // preset.
    if (! juce::isPositiveAndBelow (fallback, manager.slotCount()))
        fallback = 0;

    manager.captureCurrentState();
    manager.applyPreset (manager.slots[(size_t) fallback]);
    manager.setCurrentSlot (fallback);
    // Set by hand because this path does not go through makeCurrent, which would raise it.
    controller.changeReasons |= ParamController::presetSelected;
    refreshFlags (controller);
    return Outcome::changed;
}

Outcome overwriteDefaultPreset (ParamController& controller)
{
    const Locks locks (controller);
    return written (storeLiveStateAs (controller, 0, controller.getManager().slots.front().name));
}

Outcome revertDefaultPreset (ParamController& controller)
{
    const Locks locks (controller);
    auto& manager = controller.getManager();

    // Through the short circuit, a file without a stored default preset is not written, and the
    // revert still goes ahead in memory.
    if (fileHoldsLivePreset (controller, 0) && ! manager.markPresetDeleted (fileNameOf (controller), 0))
        return Outcome::notWritten;

    // Undo brings these values back onto the default preset, keeping its name.
    if (controller.historyEnabled)
    {
        // Has to happen before makeCurrent below, which overwrites the live values being recorded.
        controller.getHistory().pushPresetValues (manager.slots.front().name, liveValues (manager),
                                                  manager.presetStrings (manager.currentStrings));
        controller.historyChanged = true;
    }

    manager.captureCurrentState();
    auto& slot = manager.slots.front();
    slot.values = slot.defaults;
    slot.mask.assign (slot.mask.size(), true);
    slot.stringStates = manager.presetStrings (manager.defaultStrings);
    slot.modified = false;
    slot.stored = false;
    // Slot and saved copy end up identical, so the factory values become the form that
    // storeLiveStateAs later returns this slot to.
    manager.savedCopies.front() = slot;
    manager.presetListChanged = true;

    makeCurrent (controller, 0);
    controller.changeReasons |= ParamController::presetReverted;
    refreshFlags (controller);
    return Outcome::changed;
}

Outcome perform (const juce::String& message, WindowOverlay* dialogOverlay, ParamController& controller)
{
    if (message == OverlayMessages::addUserPreset)
    {
        auto* dialog = dynamic_cast<AddUserPresetOverlay*> (dialogOverlay);
        return dialog != nullptr ? createUserPreset (controller, dialog->newPresetName) : Outcome::unchanged;
    }

    if (message == OverlayMessages::overwriteUserPreset)
    {
        auto* dialog = dynamic_cast<OverwriteUserPresetOverlay*> (dialogOverlay);
        return dialog != nullptr ? overwriteUserPreset (controller, dialog->presetSlot, dialog->newPresetName)
                                 : Outcome::unchanged;
    }

    if (message == OverlayMessages::deleteUserPreset)
    {
        auto* dialog = dynamic_cast<DeleteUserPresetOverlay*> (dialogOverlay);
        return dialog != nullptr ? deleteUserPreset (controller, dialog->presetSlot) : Outcome::unchanged;
    }

    if (message == OverlayMessages::overwriteDefaultPreset)
        return overwriteDefaultPreset (controller);

    if (message == OverlayMessages::revertDefaultPreset)
        return revertDefaultPreset (controller);

    return Outcome::unchanged;
}
} // namespace PresetDecisions
