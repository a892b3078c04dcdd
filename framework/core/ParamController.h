#pragma once

#include <atomic>
#include <memory>

#include "framework/core/HistoryRing.h"
#include "framework/core/ParamManager.h"
#include "framework/core/ProjectStringKeeper.h"
#include "framework/core/SettingsStore.h"

// The way editor and processor change parameters as a user would. Owns the
// product's ParamManager, serialises every change to it under one recursive lock,
// records changes in the undo history, and keeps the flags the editor shows and
// the word of change reasons the DSP update reads.
//
// Every operation takes parameterLock for its whole duration. Lock order: the
// audio callback lock, then parameterLock, then the preset-file lock. Everything
// runs on the message thread, except setStringStates without recording, which the
// audio thread may call too.
class ParamController
{
    // Declared first, so it is destroyed after every other member.
    std::unique_ptr<ParamManager> manager;

public:
    // Why parameters changed since the last DSP update (bits of changeReasons).
    enum ChangeReason : std::uint32_t
    {
        presetSelected = 0x2,
        hostStateRestored = 0x8,
        parameterEdited = 0x10,
        presetReverted = 0x20,
        abSwitched = 0x40,
        stringStatesSet = 0x100,
        undone = 0x200,
        redone = 0x400,
        constructed = 0x800,
        sideSwitched = 0x1000
    };

    explicit ParamController (std::unique_ptr<ParamManager> managerToOwn,
                              platform::Clock& clock = platform::Clock::system());
    ~ParamController();

    // The manager; callers hold parameterLock while they use it.
    ParamManager& getManager() { return *manager; }
    juce::CriticalSection& getLock() { return parameterLock; }
    // The undo history, for the editor's own recorded operations (A/B switch and
    // copy, preset stepping); callers hold parameterLock and set historyChanged.
    HistoryRing& getHistory() { return history; }

    // The controller's share of an edit from the editor: records it in the history
    // (unless a gesture is open on it), sets it and raises the flags. False, and
    // nothing changed, for a bad index or a non-finite value.
    bool setParameterValue (int index, float normalised);
    void beginGesture (int index);
    void endGesture (int index);
    bool isGestureOpen (int index);

    void selectPreset (int slot);
    // Reloads the current preset from the presets file (user slots and a stored
    // default preset) or from its saved copy.
    void revertToStoredPreset();
    // Writes the current preset into the product settings file; false when it could
    // not be written, and "modified" then stays as it was.
    bool saveCurrentPresetFile();
    // Returns whether the name changed.
    bool renamePreset (int slot, const juce::String& name);
    juce::String getPresetName (int slot);
    bool presetNameExists (const juce::String& name);
    // The editor deleted the current preset in slot: the history forgets it (see
    // HistoryRing::forgetPreset). Returns the slot to return to, or -1.
    int forgetPresetInHistory (int slot);

    void setStringStates (const StringStateMap& states, bool record);
    juce::String getStringState (const juce::String& key);

    // The project strings (ParamManager::projectStringKeys) may be those of one of several
    // owners the product numbers, 0 unless it says otherwise. Every step is stamped with
    // the owner shown live when it is made, and undo and redo restore its project strings
    // on that owner: live while it is shown, else through the keeper, and nowhere without
    // one or when the owner is gone. The caller of undo and redo holds whatever lock the
    // keeper's writes need, and the keeper outlives every undo and redo.
    void setProjectStringKeeper (ProjectStringKeeper* keeper);
    void setProjectStringsOwner (int owner);
    // Owner is gone and those above it moved down one: the history follows.
    void forgetProjectStringsOwner (int owner);

    // The current state as an element (parameter texts and string states).
    void writeStateXml (juce::XmlElement& element);

    bool canUndo();
    bool canRedo();
    void undo();
    void redo();
    // Tooltip texts of the undo and redo buttons; empty when there is nothing.
    juce::String describeUndo();
    juce::String describeRedo();

    HistoryEntry makeUndoCounterpart (const HistoryEntry& entry);
    void applyHistoryEntry (const HistoryEntry& entry);

    SettingsFileLocation settingsFile;
    int seenSettingsGeneration = 0; // the editor's
    std::atomic<bool> abStatesEqual { false };
    std::atomic<bool> presetModified { false };
    std::atomic<bool> historyChanged { false };
    std::atomic<bool> historyEnabled { true };
    std::atomic<std::uint32_t> changeReasons { constructed };

private:
    juce::CriticalSection parameterLock;
    std::vector<bool> touchedParameters;
    HistoryRing history;
    ProjectStringKeeper* projectStringKeeper = nullptr;

    bool isParameterIndex (int index) const { return juce::isPositiveAndBelow (index, manager->size()); }
    bool isRecorded (int index) const;
    void recomputeFlags();
    void replay (bool forward);
    void selectSlot (int slot);
    bool renameSlot (int slot, const juce::String& name);
    std::vector<double> plainValues() const;
    void setPlainValues (const std::vector<double>& values);
    // The entry's strings: those of the live state, and the project strings of an owner
    // not shown live.
    void splitStrings (const HistoryEntry& entry, StringStateMap& live, StringStateMap& elsewhere) const;
    StringStateMap presentStrings (const HistoryEntry& entry) const;
    void setStrings (const StringStateMap& strings);
    void restoreStrings (const HistoryEntry& entry);
    void applyAbSwitch (bool selectB);
    void applyAbCopy (const HistoryEntry& entry, bool ontoB);
    HistoryEntry abCopyCounterpart (const HistoryEntry& entry, bool ontoB) const;
};
