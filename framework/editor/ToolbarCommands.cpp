#include "framework/editor/ToolbarCommands.h"

#include "framework/core/VeltmoorAudioProcessor.h"

using Kind = HistoryEntry::Kind;

void ToolbarCommands::catchUp()
{
    processor.flushParameterChanges();
    processor.notifyParametersChanged();
}

// The controller's own undo and redo take the parameter lock, so the audio side and
// other instances never see a half-restored state. A step can restore project strings the
// live state no longer shows, which the product keeps under the audio callback lock: that
// lock comes first.
void ToolbarCommands::undo()
{
    if (! processor.controller.canUndo())
        return;

    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.controller.undo();
    }
    catchUp();
}

void ToolbarCommands::redo()
{
    if (! processor.controller.canRedo())
        return;

    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.controller.redo();
    }
    catchUp();
}

int ToolbarCommands::findPresetSlot (int direction)
{
    auto& controller = processor.controller;
    const juce::ScopedLock lock (controller.getLock());
    auto& manager = controller.getManager();

    for (int slot = manager.currentSlot + direction; juce::isPositiveAndBelow (slot, manager.slotCount()); slot += direction)
        if (! manager.isUserSlot (slot) || manager.slots[(size_t) slot].stored)
            return slot;

    return -1;
}

bool ToolbarCommands::stepPreset (int direction)
{
    auto& controller = processor.controller;
    {
        const juce::ScopedLock lock (controller.getLock());
        const int slot = findPresetSlot (direction);

        if (slot < 0)
            return false;

        controller.selectPreset (slot);
    }

    catchUp();
    return true;
}

void ToolbarCommands::switchAb()
{
    auto& controller = processor.controller;

    {
        const juce::ScopedLock lock (controller.getLock());
        auto& manager = controller.getManager();
        auto& history = controller.getHistory();

        if (controller.historyEnabled)
        {
            history.pushAbSwitch (manager.bActive);
            controller.historyChanged = true;
        }

        // The history's A/B entry restores a selector: applying one that names the
        // inactive state is the switch itself.
        auto entry = history.makeEntry (Kind::abSwitch);
        entry.abSelector = ! manager.bActive;
        controller.applyHistoryEntry (entry);

        controller.presetModified = manager.isCurrentPresetModified();
        controller.changeReasons |= ParamController::abSwitched;
    }

    processor.flushParameterChanges();
}

void ToolbarCommands::copyAb (bool aToB)
{
    auto& controller = processor.controller;

    {
        const juce::ScopedLock lock (controller.getLock());
        auto& manager = controller.getManager();

        // Captured before the entry is made, so the entry holds the target as the user
        // saw it: an active target's unsaved edits come back with undo.
        manager.captureCurrentState();

        if (controller.historyEnabled)
        {
            // The counterpart of a copy records what the copy overwrites: the link
            // and, while unlinked, the target's values.
            controller.getHistory().push (controller.makeUndoCounterpart (
                controller.getHistory().makeEntry (aToB ? Kind::copyAToB : Kind::copyBToA)));
            controller.historyChanged = true;
        }

        auto& target = aToB ? manager.stateB : manager.stateA;
        target = aToB ? manager.stateA : manager.stateB;

        if (manager.bActive == aToB)
        {
            for (int i = 0; i < manager.size(); ++i)
            {
                auto& parameter = manager.getParameter (i);
                parameter.setValue (true, target.valueAt (i));
                parameter.setDefaultValue (target.defaultAt (i));
            }

            manager.makePresetStringsLive (target.stringStates, false);
        }

        manager.abLinked = false;
        controller.abStatesEqual = true;
    }

    processor.flushParameterChanges();
}
