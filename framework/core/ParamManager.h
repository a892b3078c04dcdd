#pragma once

#include <set>
#include <vector>

#include "framework/core/ParamList.h"
#include "framework/core/PresetState.h"
#include "framework/core/ProductInfo.h"

// The product's parameters together with everything that makes up a state of the
// plug-in: string states, preset slots with their saved copies, and the A/B states.
// Has no lock of its own: the parameter controller's lock guards every operation
// and every field.
class ParamManager : public ParamList
{
public:
    ParamManager (const ProductInfo& product, int parameterCount, int factorySlots, int userSlots);

    // Fills slots with one state of the parameter count per preset slot.
    void createPresetSlots (std::vector<PresetState>& slots) const;

    // Declares the string-state keys with their default texts; the live string
    // states start as the defaults. projectKeys name those of them that belong to the
    // project rather than to a preset (see projectStringKeys).
    void declareStringStates (const StringStateMap& defaults, const std::set<juce::String>& projectKeys = {});
    bool isProjectString (const juce::String& key) const { return projectStringKeys.count (key) != 0; }
    // Every slot takes the live values, all of them masked.
    void fillSlotsFromLiveValues();
    // Finishes construction once the slots hold their presets: each slot's defaults
    // become its values, the saved copies take the slots, the current slot goes
    // live and into A and B, and every parameter's default becomes slot 0's.
    void settleSlots();

    // The state as an element: one attribute per stored parameter (value text
    // without unit), then the string states by key, and with withLogical a child
    // "logical" holding the plain values as numbers.
    void writePresetXml (const PresetState& state, juce::XmlElement& element, bool withLogical) const;
    // Fills state from an element written that way (or a partial one). Never fails:
    // what is missing or unreadable keeps or falls back, as documented in the .cpp.
    void readPresetXml (PresetState& state, const juce::XmlElement& element) const;

    // Makes a whole state live, project strings included (a restore, a paste).
    void applyState (const PresetState& state);
    // Makes a preset or an A/B state live: as applyState, but the project strings keep
    // their live texts.
    void applyPreset (const PresetState& state);
    // The live values and string states, less the project strings, go into the current
    // slot and into the active A/B state (both when linked).
    void captureCurrentState();
    // The current slot gets its saved copy back and goes live.
    void revertCurrentPreset();
    // The live values and string states equal those of the inactive A/B state.
    bool abStatesEqual() const;
    // The current slot's name, the live values or the string states differ from
    // the slot's saved copy.
    bool isCurrentPresetModified() const;

    juce::String getStringState (const juce::String& key) const;
    // strings less the project strings: what a preset or an A/B state carries of them.
    StringStateMap presetStrings (const StringStateMap& strings) const;
    // A preset's or an A/B state's strings go live, replacing the live ones or, with
    // merge, only those they carry; the project strings keep their live texts.
    void makePresetStringsLive (const StringStateMap& strings, bool merge);

    // Preset numbers in the presets file: factory slot i is i + 1, user slot i is
    // i - factory slot count + 1000. Unknown numbers give a slot outside the slots.
    int presetNumber (int slot) const;
    int slotForPresetNumber (int number) const;
    int slotCount() const { return (int) slots.size(); }
    bool isUserSlot (int slot) const { return slot >= factorySlotCount && slot < slotCount(); }
    PresetState& currentState() { return slots[(size_t) currentSlot]; }
    const PresetState& currentState() const { return slots[(size_t) currentSlot]; }
    // Makes slot current, raising the selection flag when it changes.
    void setCurrentSlot (int slot);
    // The state that captures write besides the slot: B when B is active, else A.
    PresetState& activeAbState() { return bActive ? stateB : stateA; }
    const PresetState& inactiveAbState() const { return bActive ? stateA : stateB; }

    // The preset store, in the product settings file fileName (see PresetFile).
    // Callers hold the preset-file lock. False when nothing could be written.
    // onlyIntoFreeSlot: refuses (false, nothing written) when the file, read just before
    // the write, already holds a live preset under the current slot's number.
    bool writeCurrentPresetToFile (const juce::String& fileName, bool onlyIntoFreeSlot = false);
    void reloadCurrentPresetFromFile (const juce::String& fileName);
    // Fills the user slots from the live presets of the file, marked stored, so that the
    // global user presets saved by any instance are listed in a new one.
    void loadStoredUserPresets (const juce::String& fileName);
    bool markPresetDeleted (const juce::String& fileName, int slot);
    // The first user slot without a live preset in the file; -1 when all are used.
    int findFreeUserPresetSlot (const juce::String& fileName) const;

    const ProductInfo product;
    std::set<juce::String> registeredKeys;
    // Keys of string states that belong to the project (a disc plan, say) rather than to
    // a preset: presets, A/B states and the undo steps of either neither carry nor set
    // them, whatever a stored preset holds; only a whole-state restore or paste does.
    std::set<juce::String> projectStringKeys;
    StringStateMap currentStrings;
    StringStateMap defaultStrings;
    std::vector<PresetState> slots;
    std::vector<PresetState> savedCopies; // per slot, as last loaded or stored
    const int factorySlotCount;
    const int userSlotCount;
    int currentSlot = 0;
    bool presetTouched = false;
    PresetState stateA, stateB;
    bool bActive = false;
    bool abLinked = true;
    bool presetListChanged = false;
    bool presetSelectionChanged = true;

private:
    void captureInto (PresetState& state) const;
    bool readParameter (PresetState& state, int index, const juce::XmlElement& element,
                        const juce::XmlElement* logical) const;
    // Sets the parameters and their defaults from state: every parameter, or only
    // those that presets set and the state masks.
    void makeLive (const PresetState& state, bool everyParameter);
};
