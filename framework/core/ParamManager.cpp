/*
 * Moves parameter values and strings between the live state, the preset slots, the two A/B states
 * and the presets file. Capturing copies live values into the current slot and A/B, and makeLive
 * sends a state back to the parameters. savedCopies holds the last settled, loaded or written form
 * of a slot; reverting and the modified check work against it. Setup has an order:
 * declareStringStates, then fillSlotsFromLiveValues, then settleSlots, since each copies what the
 * one before left. The file methods find a preset by the number presetNumber gives its slot and
 * change the slot's flags only once the file work has succeeded.
 */
#include "framework/core/ParamManager.h"

#include <cmath>

#include "framework/core/PresetFile.h"
#include "framework/core/PresetName.h"
#include "framework/core/SettingsXml.h"
#include "framework/core/TextNumber.h"

namespace
{
// Numbers of user presets start here whatever the factory count is, so a number stored in the file
// keeps meaning the same user preset when factory slots are added, as long as there are fewer than
// 1000 of them.
constexpr int firstUserPresetNumber = 1000;

const juce::XmlElement* findLogical (const juce::XmlElement& element)
{
    return SettingsXml::findChildIgnoringCase (element, "logical");
}
} // namespace

// At least one factory slot is made even for a count of 0 or less, because settleSlots reads
// slots.front().
ParamManager::ParamManager (const ProductInfo& productInfo, int parameterCount, int factorySlots, int userSlots)
    : ParamList (parameterCount),
      product (productInfo),
      factorySlotCount (juce::jmax (1, factorySlots)),
      userSlotCount (juce::jmax (0, userSlots)),
      stateA (parameterCount),
      stateB (parameterCount)
{
    // Both rows get the same length, so one slot index is valid in either. The ParamList base is
    // built by now, so size() already gives the parameter count.
    createPresetSlots (slots);
    createPresetSlots (savedCopies);
}

void ParamManager::createPresetSlots (std::vector<PresetState>& target) const
{
    target.assign ((size_t) (factorySlotCount + userSlotCount), PresetState (size()));
}

void ParamManager::declareStringStates (const StringStateMap& defaults, const std::set<juce::String>& projectKeys)
{
    defaultStrings = defaults;
    projectStringKeys = projectKeys;
    registeredKeys.clear();

    for (const auto& entry : defaults)
        registeredKeys.insert (entry.first);

    // The live strings start at the defaults, which fillSlotsFromLiveValues then copies into the
    // slots.
    currentStrings = defaults;
}

void ParamManager::fillSlotsFromLiveValues()
{
    for (auto& slot : slots)
    {
        for (int i = 0; i < size(); ++i)
        {
            slot.values[(size_t) i] = getParameter (i).getValue();
            // A set mask means the state holds this parameter; makeLive skips unmasked ones when
            // the state is partial.
            slot.mask[(size_t) i] = true;
        }

        slot.stringStates = currentStrings;
    }
}

// Turns the slots' present contents into their clean starting point, then makes the current slot
// live and starts A and B equal to it.
void ParamManager::settleSlots()
{
    for (auto& slot : slots)
    {
        slot.modified = false;
        slot.defaults = slot.values;
    }

    // Copied after the loop, so the saved copies carry the new defaults and a cleared modified
    // flag.
    savedCopies = slots;
    applyState (currentState());
    stateA = currentState();
    stateB = currentState();

    // Comes after applyState, which has just set defaults from the current slot. The first slot's
    // defaults replace those, also for parameters that presets do not set.
    for (int i = 0; i < size(); ++i)
        getParameter (i).setDefaultValue (slots.front().defaultAt (i));
}

//==============================================================================
void ParamManager::writePresetXml (const PresetState& state, juce::XmlElement& element, bool withLogical) const
{
    for (int i = 0; i < size(); ++i)
    {
        const auto& parameter = getParameter (i);

        if ((parameter.getFlags() & Parameter::notStored) == 0)
            element.setAttribute (parameter.getName(), parameter.valueToText (state.valueAt (i)));
    }

    for (const auto& [key, text] : state.stringStates)
        element.setAttribute (key, text);

    if (! withLogical)
        return;

    // An existing child is reused, so saving a preset again updates its numbers instead of adding
    // a second "logical".
    auto* logical = SettingsXml::findChildIgnoringCase (element, "logical");

    if (logical == nullptr)
        logical = element.createNewChildElement ("logical");

    for (int i = 0; i < size(); ++i)
    {
        const auto& parameter = getParameter (i);

        if ((parameter.getFlags() & Parameter::notStored) == 0)
            logical->setAttribute (parameter.getName(), state.valueAt (i));
    }
}

// Reads parameter index into state: its attribute by name (the value text), else
// its number in "logical", else both again under its short name. An unreadable
// text falls back to the live value. Returns whether the element held it.
bool ParamManager::readParameter (PresetState& state, int index, const juce::XmlElement& element,
                                  const juce::XmlElement* logical) const
{
    const auto& parameter = getParameter (index);
    double value = state.valueAt (index);
    bool found = false;

    // Leaves found false after an unreadable text, so the number in "logical" and then the short
    // name still get their turn. With the text "abc" and a logical 0.5, value first becomes the
    // live value and then 0.5.
    const auto readUnder = [&] (const juce::String& attribute)
    {
        if (element.hasAttribute (attribute))
        {
            double parsed = 0.0;
            found = parameter.textToValue (element.getStringAttribute (attribute), parsed) && std::isfinite (parsed);
            value = found ? parsed : parameter.getValue();
        }

        if (! found && logical != nullptr && logical->hasAttribute (attribute))
        {
            value = 0.0; // no readable number reads as 0
            TextNumber::readLeading (logical->getStringAttribute (attribute), value);
            found = true;
        }
    };

    readUnder (parameter.getName());

    if (! found && parameter.hasShortName())
        readUnder (parameter.getShortName());

    // With neither attribute present, value is still what the state held, so nothing changes and
    // modified stays as it was.
    if (juce::isPositiveAndBelow (index, state.count()))
    {
        if (value != state.values[(size_t) index])
        {
            state.values[(size_t) index] = value;
            state.modified = true;
        }

        // A full state holds each parameter whether found or not; a partial one holds only those
        // the element gave, and the rest stay untouched when it goes live.
        state.mask[(size_t) index] = found || ! state.partial;
    }

    return found;
}

void ParamManager::readPresetXml (PresetState& state, const juce::XmlElement& element) const
{
    const auto* logical = findLogical (element);
    // Must be read before the parameters, because readParameter sets each mask from it.
    state.partial = element.getBoolAttribute ("_Partial_");

    for (int i = 0; i < size(); ++i)
        readParameter (state, i, element, logical);

    // A partial preset carries only the strings it names, to be merged into the live ones. A full
    // preset starts from the defaults, so a key missing in the element goes back to its default.
    if (state.partial)
        state.stringStates.clear();
    else
        state.stringStates = defaultStrings;

    // Only declared keys are taken, so parameter texts and other attributes do not end up as
    // string states.
    for (const auto& key : registeredKeys)
        if (element.hasAttribute (key))
            state.stringStates[key] = element.getStringAttribute (key);

    state.stored = true;
}

//==============================================================================
void ParamManager::makeLive (const PresetState& state, bool everyParameter)
{
    for (int i = 0; i < size(); ++i)
    {
        auto& parameter = getParameter (i);
        const bool presettable = (parameter.getFlags() & Parameter::notSetByPresets) == 0;
        const bool masked = ! state.partial || (i < state.count() && state.mask[(size_t) i]);

        if (everyParameter || (presettable && masked))
        {
            parameter.setValue (true, state.valueAt (i));
            parameter.setDefaultValue (state.defaultAt (i));
        }
    }
}

// Replaces project strings too, unlike applyPreset, which leaves them as they are.
void ParamManager::applyState (const PresetState& state)
{
    makeLive (state, false);

    if (! state.partial)
    {
        currentStrings = state.stringStates;
        return;
    }

    // A partial state overwrites or adds its own keys and leaves the other live strings alone.
    for (const auto& [key, text] : state.stringStates)
        currentStrings[key] = text;
}

void ParamManager::applyPreset (const PresetState& state)
{
    makeLive (state, false);
    makePresetStringsLive (state.stringStates, state.partial);
}

// Filters out project strings. Capturing and comparing both go through here, so a project string
// neither enters a captured state nor makes two states differ.
StringStateMap ParamManager::presetStrings (const StringStateMap& strings) const
{
    StringStateMap carried;

    for (const auto& entry : strings)
        if (! isProjectString (entry.first))
            carried.insert (entry);

    return carried;
}

// Without merge, live preset strings missing from the given ones are dropped first. With live a, b
// and project string p, and only a given, b is erased, p stays and a takes the new text.
void ParamManager::makePresetStringsLive (const StringStateMap& strings, bool merge)
{
    if (! merge)
        for (auto live = currentStrings.begin(); live != currentStrings.end();)
            live = isProjectString (live->first) || strings.count (live->first) != 0 ? std::next (live)
                                                                                     : currentStrings.erase (live);

    for (const auto& [key, text] : strings)
        if (! isProjectString (key))
            currentStrings[key] = text;
}

// Sets modified when a value differs but never clears it; that is left to the callers that settle,
// load or save a slot.
void ParamManager::captureInto (PresetState& state) const
{
    for (int i = 0; i < juce::jmin (size(), state.count()); ++i)
    {
        const double value = getParameter (i).getValue();

        if (value != state.values[(size_t) i])
        {
            state.values[(size_t) i] = value;
            state.modified = true;
        }

        state.mask[(size_t) i] = true;
    }

    state.stringStates = presetStrings (currentStrings);
}

void ParamManager::captureCurrentState()
{
    captureInto (currentState());

    // Linked sides both follow the live values. Otherwise only the active side does, and the other
    // keeps its own values to switch back to.
    if (abLinked)
    {
        captureInto (stateA);
        captureInto (stateB);
    }
    else
    {
        captureInto (activeAbState());
    }
}

void ParamManager::revertCurrentPreset()
{
    auto& slot = currentState();
    // Kept before the assignment below overwrites the whole slot, name included, so a changed name
    // can be told to the preset list.
    const auto previousName = slot.name;
    slot = savedCopies[(size_t) currentSlot];

    if (slot.name != previousName)
        presetListChanged = true;

    makeLive (slot, true);
    makePresetStringsLive (slot.stringStates, false);

    if (currentSlot == 0 || isUserSlot (currentSlot))
    {
        // Whether it holds a stored preset is for the presets file to say.
        slot.modified = false;
        // readPresetXml sets this again when reloadCurrentPresetFromFile finds the preset in the
        // file.
        slot.stored = false;
    }
}

namespace
{
bool liveValuesEqual (const ParamManager& manager, const PresetState& state)
{
    for (int i = 0; i < manager.size(); ++i)
        if (manager.getParameter (i).getValue() != state.valueAt (i))
            return false;

    return manager.presetStrings (manager.currentStrings) == manager.presetStrings (state.stringStates);
}
} // namespace

bool ParamManager::abStatesEqual() const
{
    // The live values stand for the active side, so edits not captured yet count as well.
    return liveValuesEqual (*this, inactiveAbState());
}

bool ParamManager::isCurrentPresetModified() const
{
    // Compares contents instead of reading the slot's modified flag, so a value moved back to its
    // saved one counts as unmodified again. A new name alone counts as a change.
    const auto& saved = savedCopies[(size_t) currentSlot];
    return currentState().name != saved.name || ! liveValuesEqual (*this, saved);
}

juce::String ParamManager::getStringState (const juce::String& key) const
{
    // An unknown key reads as empty text, just like a key that holds empty text.
    const auto found = currentStrings.find (key);
    return found != currentStrings.end() ? found->second : juce::String();
}

// Moves the selection only; making the slot's values live is a separate step. The slot must be
// valid, as it is used directly as an index into savedCopies.
void ParamManager::setCurrentSlot (int slot)
{
    if (slot != currentSlot)
        presetSelectionChanged = true;

    currentSlot = slot;
}

//==============================================================================
int ParamManager::presetNumber (int slot) const
{
    // With 8 factory slots, slots 0 to 7 give 1 to 8, and slots 8 and 9 give 1000 and 1001.
    return slot < factorySlotCount ? slot + 1 : slot - factorySlotCount + firstUserPresetNumber;
}

// The inverse of presetNumber, or -1 for a number without a slot. With 8 factory and 4 user slots,
// 1003 gives slot 11, while 1004, 9 and 0 give -1.
int ParamManager::slotForPresetNumber (int number) const
{
    // Only numbers that presetNumber gives: 9 would otherwise alias user slot 0.
    if (number >= firstUserPresetNumber)
        return number - firstUserPresetNumber < userSlotCount ? number - firstUserPresetNumber + factorySlotCount : -1;

    return number >= 1 && number <= factorySlotCount ? number - 1 : -1;
}

bool ParamManager::writeCurrentPresetToFile (const juce::String& fileName, bool onlyIntoFreeSlot)
{
    const PresetFile file (product, fileName);
    auto root = file.read();
    // Missing, or set aside just now as unusable: a fresh file.
    if (root == nullptr && ! file.exists())
        root = std::make_unique<juce::XmlElement> (product.makerName);

    if (root == nullptr)
        return false; // unreadable: never overwrite what may still hold presets

    // Refuses before anything is captured, so the slot stays as it was.
    if (const auto* existing = PresetFile::findPresets (*root); onlyIntoFreeSlot && existing != nullptr
        && PresetFile::findPreset (*existing, presetNumber (currentSlot), true) != nullptr)
        return false;

    // The file gets the live values, not what the slot last held.
    captureCurrentState();
    auto& slot = currentState();
    const int number = presetNumber (currentSlot);

    auto* presets = PresetFile::findPresets (*root);

    if (presets == nullptr)
        presets = root->createNewChildElement ("presets");

    // Deleted entries are looked for too, so saving under a deleted number revives that entry
    // instead of adding a second one with the same number.
    auto* preset = PresetFile::findPreset (*presets, number, false);

    if (preset == nullptr)
    {
        preset = presets->createNewChildElement ("preset");
        preset->setAttribute ("_No_", number);
    }
    else if (PresetFile::isDeleted (*preset))
    {
        preset->setAttribute ("_Deleted_", "0");
    }

    preset->setAttribute ("_Name_", slot.name);
    writePresetXml (slot, *preset, true);

    // The flags and the saved copy change only after a successful write, so after a failure a
    // revert still leads to the previous saved state.
    if (! file.write (*root))
        return false;

    if (! slot.stored)
        presetListChanged = true;

    slot.stored = true;
    slot.modified = false;
    savedCopies[(size_t) currentSlot] = slot;
    return true;
}

void ParamManager::reloadCurrentPresetFromFile (const juce::String& fileName)
{
    // Comes first so the saved copy is the base for reading: parameters missing from the file keep
    // its values, and an unreadable text falls back to live values just set from it. It is also
    // the result when the file has no such preset.
    revertCurrentPreset();

    const PresetFile file (product, fileName);
    const auto root = file.read();
    const auto* presets = root != nullptr && SettingsXml::hasTagIgnoringCase (*root, product.makerName)
                              ? PresetFile::findPresets (*root)
                              : nullptr;
    const auto* preset = presets != nullptr ? PresetFile::findPreset (*presets, presetNumber (currentSlot), true)
                                            : nullptr;
    auto& slot = currentState();

    if (preset != nullptr)
    {
        const auto name = PresetName::clean (preset->getStringAttribute ("_Name_"));

        if (name.isNotEmpty() && name != slot.name)
        {
            slot.name = name;
            presetListChanged = true;
        }

        readPresetXml (slot, *preset);
        // Reading raises modified when a value differs from the saved copy, but what the file
        // holds now counts as saved.
        slot.modified = false;
        savedCopies[(size_t) currentSlot] = slot;
    }

    // Needed again because the revert made the saved copy live before the file's values were read
    // into the slot.
    makeLive (slot, true);
    makePresetStringsLive (slot.stringStates, false);
}

void ParamManager::loadStoredUserPresets (const juce::String& fileName)
{
    const PresetFile file (product, fileName);
    const auto root = file.read();
    const auto* presets = root != nullptr && SettingsXml::hasTagIgnoringCase (*root, product.makerName)
                              ? PresetFile::findPresets (*root)
                              : nullptr;

    if (presets == nullptr)
        return;

    // Fills user slots only and leaves the live parameters alone.
    for (int slot = factorySlotCount; slot < slotCount(); ++slot)
    {
        const auto* preset = PresetFile::findPreset (*presets, presetNumber (slot), true);
        const auto name = preset != nullptr ? PresetName::clean (preset->getStringAttribute ("_Name_")) : juce::String();

        // A slot without a stored preset, or with one whose cleaned name is empty, keeps its
        // present contents.
        if (name.isEmpty())
            continue;

        auto& state = slots[(size_t) slot];
        state.name = name;
        readPresetXml (state, *preset);
        state.stored = true;
        state.modified = false;
        savedCopies[(size_t) slot] = state;
        presetListChanged = true;
    }
}

bool ParamManager::markPresetDeleted (const juce::String& fileName, int slot)
{
    const PresetFile file (product, fileName);
    const auto root = file.read();
    auto* presets = root != nullptr ? PresetFile::findPresets (*root) : nullptr;

    if (presets == nullptr)
        return false;

    // The entry stays in the file with a mark, which lets a later save reuse it. A number not
    // found is no failure: the file is written back and the result is that of the write.
    if (auto* preset = PresetFile::findPreset (*presets, presetNumber (slot), false))
        preset->setAttribute ("_Deleted_", "1");

    return file.write (*root);
}

// Goes by what the file holds, not by the slots in memory. With 8 factory slots and entries 1000,
// 1001 (deleted) and 1002, the answer is slot 9.
int ParamManager::findFreeUserPresetSlot (const juce::String& fileName) const
{
    const PresetFile file (product, fileName);
    const auto root = file.read();
    const auto* presets = root != nullptr ? PresetFile::findPresets (*root) : nullptr;

    if (presets == nullptr)
        return factorySlotCount;

    std::vector<bool> used ((size_t) slotCount(), false);

    for (const auto* preset : PresetFile::presetElements (*presets))
    {
        // Numbers without a slot give -1 and are passed over. Factory numbers may be marked too,
        // but the search below starts after them.
        const int slot = slotForPresetNumber (PresetFile::numberOf (*preset));

        if (slot >= 0 && ! PresetFile::isDeleted (*preset))
            used[(size_t) slot] = true;
    }

    for (int slot = factorySlotCount; slot < slotCount(); ++slot)
        if (! used[(size_t) slot])
            return slot;

    // Each user slot is taken by an entry that is not deleted.
    return -1;
}
