/*
 * Carries out edits of parameters, presets, strings and the A/B states on the ParamManager and
 * keeps their undo history. An edit reads what it is about to overwrite, changes the manager, and
 * updates the flags and change reasons that tell others what happened. Undo and redo share one
 * path: replay builds the counterpart of an entry from the present state, applies the entry and
 * leaves the counterpart in its place in the ring. Entry points such as setParameterValue and undo
 * take parameterLock, which may be taken again on the same thread; the helpers they share, such as
 * selectSlot and renameSlot, rely on it being held.
 */
#include "framework/core/ParamController.h"

#include <cmath>

#include "framework/core/HistoryDescription.h"

using Kind = HistoryEntry::Kind;

// The settings file, the touched flags and the manager's size are all read through manager while
// the members initialise, so manager must be declared ahead of them and managerToOwn must not be
// null.
ParamController::ParamController (std::unique_ptr<ParamManager> managerToOwn, platform::Clock& clock)
    : manager (std::move (managerToOwn)),
      settingsFile (manager->product),
      touchedParameters ((size_t) manager->size(), false),
      history (clock)
{
    const juce::ScopedLock fileLock (SettingsStore::shared().getPresetFileLock());
    manager->loadStoredUserPresets (settingsFile.settingsFileName);
}

ParamController::~ParamController() = default;

// Does not check index: the callers here test isParameterIndex first.
bool ParamController::isRecorded (int index) const
{
    return historyEnabled && (manager->getParameter (index).getFlags() & Parameter::notRecorded) == 0;
}

// Compares afresh, because after a preset selection, undo or redo either flag can go either way; a
// plain edit just sets them without comparing.
void ParamController::recomputeFlags()
{
    abStatesEqual = manager->abStatesEqual();
    presetModified = manager->isCurrentPresetModified();
}

//==============================================================================
bool ParamController::setParameterValue (int index, float normalised)
{
    const juce::ScopedLock lock (parameterLock);

    // A NaN compares unequal to every value, so without this test it would count as a change, be
    // recorded and reach the parameter.
    if (! isParameterIndex (index) || ! std::isfinite (normalised))
        return false;

    auto& parameter = manager->getParameter (index);
    const float before = parameter.getNormalisedValue();

    // During a gesture nothing is recorded here, as beginGesture has already pushed the value from
    // before the drag. recordParameterEdit stands last because it alters the ring; it returns
    // false when the edit joined an existing entry, and then historyChanged is left alone.
    if (! touchedParameters[(size_t) index] && isRecorded (index) && before != normalised
        && history.recordParameterEdit (index, before))
        historyChanged = true;

    parameter.setNormalisedValue (true, Parameter::allChanges, normalised);
    abStatesEqual = false;
    presetModified = true;
    changeReasons |= parameterEdited;
    return true;
}

void ParamController::beginGesture (int index)
{
    const juce::ScopedLock lock (parameterLock);

    if (! isParameterIndex (index))
        return;

    // Uses the plain push instead of the merging recordParameterEdit, so that a drag has an entry
    // of its own holding the value from before it, which endGesture can take back.
    if (isRecorded (index))
    {
        history.pushParameterChange (index, manager->getParameter (index).getNormalisedValue());
        historyChanged = true;
    }

    // Set for parameters that are not recorded as well, since isGestureOpen reports it too.
    touchedParameters[(size_t) index] = true;
}

void ParamController::endGesture (int index)
{
    const juce::ScopedLock lock (parameterLock);

    if (! isParameterIndex (index))
        return;

    // A drag that came back to where it started leaves no entry.
    if (isRecorded (index) && history.canUndo())
    {
        const auto& newest = history.undoEntry();

        // Another entry may have been pushed during the drag, so kind and index are checked before
        // the value. A drag from 0.25 that ends at 0.25 loses its entry; one that ends at 0.3
        // keeps it, and undo goes back to 0.25.
        if (newest.kind == Kind::parameterValue && newest.parameterIndex == index
            && manager->getParameter (index).getNormalisedValue() == newest.oldValue)
        {
            history.pop();
            // Edits during the drag cleared this flag without comparing, yet with the value back
            // the two states may be equal again.
            abStatesEqual = manager->abStatesEqual();
            historyChanged = true;
        }
    }

    // Cleared outside the test above, so the gesture also closes when recording was switched off
    // during the drag.
    touchedParameters[(size_t) index] = false;
}

bool ParamController::isGestureOpen (int index)
{
    const juce::ScopedLock lock (parameterLock);
    return isParameterIndex (index) && touchedParameters[(size_t) index];
}

//==============================================================================
void ParamController::selectSlot (int slot)
{
    // Takes no lock and pushes no entry, so that both selectPreset and the history replay can use
    // it. A slot out of range changes nothing.
    if (! juce::isPositiveAndBelow (slot, manager->slotCount()))
        return;

    // The live values must be captured before applyPreset overwrites them, and while currentSlot
    // still names the slot being left.
    manager->captureCurrentState();
    manager->applyPreset (manager->slots[(size_t) slot]);
    manager->setCurrentSlot (slot);
    manager->presetTouched = true;
}

void ParamController::selectPreset (int slot)
{
    const juce::ScopedLock lock (parameterLock);

    if (historyEnabled)
    {
        // Pushed before selectSlot changes currentSlot: going from slot 2 to slot 5 records 2, so
        // undo selects 2 and its counterpart keeps 5 for redo.
        history.pushPresetChange (manager->currentSlot);
        historyChanged = true;
    }

    selectSlot (slot);
    recomputeFlags();
    changeReasons |= presetSelected;
}

void ParamController::revertToStoredPreset()
{
    const juce::ScopedLock lock (parameterLock);
    const auto& current = manager->currentState();

    if (historyEnabled)
    {
        // The name, values and strings have to be recorded before the reload or revert below
        // replaces them.
        history.pushPresetValues (current.name, plainValues(), manager->presetStrings (manager->currentStrings));
        historyChanged = true;
    }

    // User slots, and slot 0 when its state is marked stored, are read again from the settings
    // file; the other slots go through revertCurrentPreset, without the file lock.
    if (manager->isUserSlot (manager->currentSlot) || (manager->currentSlot == 0 && current.stored))
    {
        const juce::ScopedLock fileLock (SettingsStore::shared().getPresetFileLock());
        manager->reloadCurrentPresetFromFile (settingsFile.settingsFileName);
    }
    else
    {
        manager->revertCurrentPreset();
    }

    // A reverted preset counts as unmodified, but whether A equals B depends on the other state
    // too and has to be compared.
    abStatesEqual = manager->abStatesEqual();
    presetModified = false;
    changeReasons |= presetReverted;
}

bool ParamController::saveCurrentPresetFile()
{
    const juce::ScopedLock lock (parameterLock);
    // Taken after parameterLock, as in revertToStoredPreset; two threads taking the pair in
    // opposite orders could deadlock.
    const juce::ScopedLock fileLock (SettingsStore::shared().getPresetFileLock());

    // After a failed write presetModified keeps its value, so unsaved changes still show as such.
    if (! manager->writeCurrentPresetToFile (settingsFile.settingsFileName))
        return false;

    presetModified = false;
    return true;
}

// Slot 0 keeps its name until a preset selection touched the presets.
bool ParamController::renameSlot (int slot, const juce::String& name)
{
    // The index is not checked here: renamePreset tests the range, and the history replay passes
    // the current slot.
    auto& state = manager->slots[(size_t) slot];

    if ((slot == 0 && ! manager->presetTouched) || name == state.name)
        return false;

    state.name = name;
    state.modified = true;
    manager->presetListChanged = true;
    return true;
}

bool ParamController::renamePreset (int slot, const juce::String& name)
{
    const juce::ScopedLock lock (parameterLock);

    if (! juce::isPositiveAndBelow (slot, manager->slotCount()))
        return false;

    // Only a rename of the current preset is recorded, because the entry holds just the old name
    // and undo gives it to whichever slot is current.
    const bool record = slot == manager->currentSlot && historyEnabled;

    if (record)
    {
        auto entry = history.makeEntry (Kind::presetRename);
        entry.text = manager->slots[(size_t) slot].name;
        history.push (entry);
        historyChanged = true;
    }

    const bool renamed = renameSlot (slot, name);

    // When renameSlot refuses or the name is the same, the entry pushed above is taken back, so
    // undo gets no step that does nothing.
    if (renamed)
        presetModified = true;
    else if (record)
        history.pop();

    return renamed;
}

juce::String ParamController::getPresetName (int slot)
{
    const juce::ScopedLock lock (parameterLock);
    const auto name = juce::isPositiveAndBelow (slot, manager->slotCount()) ? manager->slots[(size_t) slot].name
                                                                            : juce::String();
    // Covers both a slot out of range and a preset whose name is empty.
    return name.isEmpty() ? juce::String ("N/A") : name;
}

bool ParamController::presetNameExists (const juce::String& name)
{
    const juce::ScopedLock lock (parameterLock);

    for (const auto& slot : manager->slots)
        if (slot.name.equalsIgnoreCase (name))
            return true;

    return false;
}

int ParamController::forgetPresetInHistory (int slot)
{
    const juce::ScopedLock lock (parameterLock);
    historyChanged = true;
    return history.forgetPreset (slot);
}

//==============================================================================
void ParamController::setStringStates (const StringStateMap& states, bool record)
{
    const juce::ScopedLock lock (parameterLock);
    StringStateMap oldValues;

    for (const auto& [key, value] : states)
    {
        // Read before setStrings overwrites it, and kept only where it differs: setting a=x, b=y
        // over a=x, b=z records b=z alone.
        const auto present = manager->getStringState (key);

        if (value != present)
            oldValues[key] = present;
    }

    // With no difference there is no entry, no flag and no change reason.
    if (oldValues.empty())
        return;

    setStrings (states);

    if (record)
    {
        // False means the change joined the newest string-state entry, so no step was added to the
        // history.
        if (history.recordStringStates (oldValues))
            historyChanged = true;

        changeReasons |= parameterEdited;
    }
    else
    {
        changeReasons |= stringStatesSet;
    }

    abStatesEqual = false;
    presetModified = true;
}

juce::String ParamController::getStringState (const juce::String& key)
{
    const juce::ScopedLock lock (parameterLock);
    return manager->getStringState (key);
}

void ParamController::setProjectStringKeeper (ProjectStringKeeper* keeper)
{
    const juce::ScopedLock lock (parameterLock);
    projectStringKeeper = keeper;
}

void ParamController::setProjectStringsOwner (int owner)
{
    const juce::ScopedLock lock (parameterLock);
    history.setStringsOwner (owner);
}

void ParamController::forgetProjectStringsOwner (int owner)
{
    const juce::ScopedLock lock (parameterLock);
    // Only the keys the manager counts as project strings belong to an owner; other strings in the
    // same entries are kept.
    history.forgetStringsOwner (owner, [this] (const juce::String& key) { return manager->isProjectString (key); });
    historyChanged = true;
}

void ParamController::writeStateXml (juce::XmlElement& element)
{
    const juce::ScopedLock lock (parameterLock);
    PresetState state (manager->size());
    state.values = plainValues();
    // plainValues supplies a value for each parameter, so the mask marks them all as present.
    state.mask.assign (state.mask.size(), true);
    state.stringStates = manager->currentStrings;
    manager->writePresetXml (state, element, false);
}

//==============================================================================
bool ParamController::canUndo()
{
    const juce::ScopedLock lock (parameterLock);
    return historyEnabled && history.canUndo();
}

bool ParamController::canRedo()
{
    const juce::ScopedLock lock (parameterLock);
    return historyEnabled && history.canRedo();
}

void ParamController::undo()
{
    // Held across the test and the replay, so that no other thread can change the history between
    // them; canUndo takes the same lock again.
    const juce::ScopedLock lock (parameterLock);

    if (canUndo())
        replay (false);
}

void ParamController::redo()
{
    const juce::ScopedLock lock (parameterLock);

    if (canRedo())
        replay (true);
}

// Applies the entry undo (or redo) takes and leaves its counterpart in its place,
// so the opposite step restores what this one changed.
void ParamController::replay (bool forward)
{
    const auto entry = forward ? history.redoEntry() : history.undoEntry();
    // Built before the entry is applied, since it reads the present state. With 0.2 recorded and
    // the parameter at 0.7, undo sets 0.2 and leaves 0.7 in the ring; redo then sets 0.7 and
    // leaves 0.2.
    const auto counterpart = makeUndoCounterpart (entry);
    applyHistoryEntry (entry);

    if (forward)
        history.stepForward (counterpart);
    else
        history.stepBack (counterpart);

    recomputeFlags();
    historyChanged = true;
    changeReasons |= forward ? redone : undone;
}

juce::String ParamController::describeUndo()
{
    const juce::ScopedLock lock (parameterLock);
    return canUndo() ? describeHistoryEntry (*this, history.undoEntry()) : juce::String();
}

juce::String ParamController::describeRedo()
{
    const juce::ScopedLock lock (parameterLock);
    return canRedo() ? describeHistoryEntry (*this, history.redoEntry()) : juce::String();
}

//==============================================================================
std::vector<double> ParamController::plainValues() const
{
    std::vector<double> values ((size_t) manager->size());

    for (int i = 0; i < manager->size(); ++i)
        values[(size_t) i] = manager->getParameter (i).getValue();

    return values;
}

void ParamController::setPlainValues (const std::vector<double>& values)
{
    // The shorter length decides: 10 values for 12 parameters set the first 10 and leave the last
    // two alone, and an empty vector sets nothing.
    for (int i = 0; i < juce::jmin (manager->size(), (int) values.size()); ++i)
        manager->getParameter (i).setValue (true, values[(size_t) i]);
}

// Sorts the strings of an entry by where they are kept now. Strings that are not project strings
// always go to live; project strings do so only while the entry's owner is the one shown. With
// owner 1 shown, an entry made on owner 0 has its project strings put in elsewhere. Both maps are
// expected empty, as insert does not replace a key already there.
void ParamController::splitStrings (const HistoryEntry& entry, StringStateMap& live, StringStateMap& elsewhere) const
{
    const bool ownerShown = entry.stringsOwner == history.getStringsOwner();

    for (const auto& item : entry.stringStates)
        (ownerShown || ! manager->isProjectString (item.first) ? live : elsewhere).insert (item);
}

// The present texts of the keys an entry records: what undoing or redoing it overwrites (a
// reset records no project strings, a paste every string). An owner that is gone keeps
// the recorded texts, so that neither the step nor its counterpart changes anything.
StringStateMap ParamController::presentStrings (const HistoryEntry& entry) const
{
    StringStateMap present, elsewhere;
    splitStrings (entry, present, elsewhere);

    for (auto& [key, text] : present)
        text = manager->getStringState (key);

    // Without a keeper, elsewhere still holds the recorded texts, which then go into the result
    // unchanged.
    if (! elsewhere.empty() && projectStringKeeper != nullptr)
        projectStringKeeper->readProjectStrings (entry.stringsOwner, elsewhere);

    // Both maps come from splitting one map, so they share no key and insert drops nothing.
    present.insert (elsewhere.begin(), elsewhere.end());
    return present;
}

// Merges into the live strings: keys that are not named keep their text.
void ParamController::setStrings (const StringStateMap& strings)
{
    for (const auto& [key, value] : strings)
        manager->currentStrings[key] = value;
}

// Project strings go back to the owner the step was made on, never onto the one shown.
void ParamController::restoreStrings (const HistoryEntry& entry)
{
    StringStateMap live, elsewhere;
    splitStrings (entry, live, elsewhere);
    setStrings (live);

    // Without a keeper these strings are skipped and do not land among the live ones.
    if (! elsewhere.empty() && projectStringKeeper != nullptr)
        projectStringKeeper->writeProjectStrings (entry.stringsOwner, elsewhere);
}

void ParamController::applyAbSwitch (bool selectB)
{
    // Captured before the loop overwrites the live values, and while bActive still names the side
    // being left.
    manager->captureCurrentState();
    const auto& state = selectB ? manager->stateB : manager->stateA;

    for (int i = 0; i < manager->size(); ++i)
    {
        auto& parameter = manager->getParameter (i);
        parameter.setValue (false, state.valueAt (i));
        // A and B each carry their own defaults, so the default has to change along with the
        // value.
        parameter.setDefaultValue (state.defaultAt (i));
    }

    manager->makePresetStringsLive (state.stringStates, false);
    manager->bActive = selectB;
}

// Undoing a copy onto B (or A): with the copy made while linked only the link
// comes back; otherwise the overwritten values return, to the parameters when the
// target is the active state, else to the target state.
void ParamController::applyAbCopy (const HistoryEntry& entry, bool ontoB)
{
    manager->abLinked = entry.abLinked;

    if (entry.abLinked)
        return;

    if (manager->bActive == ontoB)
    {
        setPlainValues (entry.values);
        manager->makePresetStringsLive (entry.stringStates, true);
        return;
    }

    auto& target = ontoB ? manager->stateB : manager->stateA;

    for (int i = 0; i < juce::jmin (target.count(), (int) entry.values.size()); ++i)
    {
        // Only a value that differs marks the target as modified, while the mask below is set for
        // every index copied.
        if (target.values[(size_t) i] != entry.values[(size_t) i])
        {
            target.values[(size_t) i] = entry.values[(size_t) i];
            target.modified = true;
        }

        target.mask[(size_t) i] = true;
    }

    // Merged key by key, so strings of the target that the entry does not name stay.
    for (const auto& [key, value] : entry.stringStates)
        target.stringStates[key] = value;
}

HistoryEntry ParamController::abCopyCounterpart (const HistoryEntry& entry, bool ontoB) const
{
    auto counterpart = history.makeEntry (entry.kind);
    counterpart.abLinked = manager->abLinked;

    // While linked only the link is recorded, which matches applyAbCopy: it returns before reading
    // values when abLinked is set.
    if (! counterpart.abLinked)
    {
        const auto& target = ontoB ? manager->stateB : manager->stateA;
        counterpart.values = target.values;
        counterpart.stringStates = target.stringStates;
    }

    return counterpart;
}

// Gives an entry of the same kind aimed at the same targets, but holding what is there now. It
// changes nothing itself and must run before applyHistoryEntry.
HistoryEntry ParamController::makeUndoCounterpart (const HistoryEntry& entry)
{
    const juce::ScopedLock lock (parameterLock);
    auto counterpart = history.makeEntry (entry.kind);

    switch (entry.kind)
    {
        case Kind::parameterValue:
            counterpart.parameterIndex = entry.parameterIndex;
            counterpart.oldValue = manager->getParameter (entry.parameterIndex).getNormalisedValue();
            break;
        case Kind::presetSelection:
            counterpart.presetIndex = manager->currentSlot;
            break;
        case Kind::presetValues:
            counterpart.text = manager->currentState().name;
            counterpart.values = plainValues();
            counterpart.stringStates = presentStrings (entry);
            break;
        case Kind::abSwitch:
            // Holds the side active now: for an entry that selects A while B is active, the
            // counterpart selects B.
            counterpart.abSelector = manager->bActive;
            break;
        case Kind::copyAToB:
        case Kind::copyBToA:
            counterpart = abCopyCounterpart (entry, entry.kind == Kind::copyAToB);
            break;
        case Kind::presetRename:
            counterpart.text = manager->currentState().name;
            break;
        // Reads just the parameters the entry lists, so the opposite step touches no others.
        case Kind::parameterValues:
            for (const auto& item : entry.oldValues)
                counterpart.oldValues[item.first] = manager->getParameter (item.first).getNormalisedValue();
            break;
        case Kind::stringStates:
            counterpart.stringStates = presentStrings (entry);
            break;
        case Kind::empty:
            break;
    }

    // Replaces the owner makeEntry stamped. If owner 1 is shown while a step made on owner 0 is
    // undone, the counterpart must still name 0, or redo would write the project strings of 0 into
    // 1.
    counterpart.stringsOwner = entry.stringsOwner;
    return counterpart;
}

// Goes through selectSlot and renameSlot, not selectPreset and renamePreset, because those would
// push new entries in the middle of a replay. The flags are left to replay, which recomputes them
// afterwards.
void ParamController::applyHistoryEntry (const HistoryEntry& entry)
{
    const juce::ScopedLock lock (parameterLock);

    switch (entry.kind)
    {
        case Kind::parameterValue:
            manager->getParameter (entry.parameterIndex).setNormalisedValue (true, Parameter::allChanges, entry.oldValue);
            break;
        case Kind::presetSelection:
            selectSlot (entry.presetIndex);
            break;
        case Kind::presetValues:
            setPlainValues (entry.values);
            // The result is ignored: the values and strings are restored even where the name is
            // unchanged or slot 0 may not be renamed yet.
            renameSlot (manager->currentSlot, entry.text);
            restoreStrings (entry);
            break;
        case Kind::abSwitch:
            applyAbSwitch (entry.abSelector);
            break;
        case Kind::copyAToB:
        case Kind::copyBToA:
            applyAbCopy (entry, entry.kind == Kind::copyAToB);
            break;
        case Kind::presetRename:
            renameSlot (manager->currentSlot, entry.text);
            break;
        case Kind::parameterValues:
            for (const auto& [index, value] : entry.oldValues)
                manager->getParameter (index).setNormalisedValue (true, Parameter::allChanges, value);
            break;
        case Kind::stringStates:
            restoreStrings (entry);
            break;
        case Kind::empty:
            break;
    }
}
