/*
 * Fills the manager's preset slots in layers: generated names and live values first, then whatever
 * the bank text holds. A slot that the bank does not reach therefore keeps its generated content.
 */
#include "product/processor/FactoryPresetBank.h"

#include "BinaryData.h"
#include "framework/core/SettingsXml.h"

namespace FactoryPresetBank
{
namespace
{
juce::String generatedName (const ParamManager& manager, int slot)
{
    const auto number = [] (int n) { return juce::String (n).paddedLeft ('0', 3); };
    if (slot == 0)
        return "Default";
    // User numbers start again at 1: with 32 factory slots, slot 32 is "USER001".
    if (manager.isUserSlot (slot))
        return "USER" + number (slot - manager.factorySlotCount + 1);
    return "PRST" + number (slot);
}

void readPreset (ParamManager& manager, PresetState& slot, const juce::XmlElement& preset)
{
    const auto name = preset.getStringAttribute ("_Name_");
    if (slot.name != name)
    {
        slot.name = name;
        slot.modified = true;
        manager.presetListChanged = true;
    }

    const auto* values = SettingsXml::findChildIgnoringCase (preset, manager.product.makerName);
    manager.readPresetXml (slot, values != nullptr ? *values : preset);
}

void readBank (ParamManager& manager, const juce::XmlElement& bank)
{
    int runningNumber = 1;
    for (const auto* preset : bank.getChildIterator())
    {
        if (! SettingsXml::hasTagIgnoringCase (*preset, "preset") || preset->getBoolAttribute ("_Deleted_"))
            continue;

        // The running number counts presets read, whether numbered or not; skipped ones use none
        // up. If the first preset has "_No_" 10, an unnumbered second one gets 2.
        const int number = preset->hasAttribute ("_No_") ? preset->getIntAttribute ("_No_") : runningNumber;
        const int slot = manager.slotForPresetNumber (number);
        // Tested before the slots are indexed, so a number without a slot skips its preset.
        if (! juce::isPositiveAndBelow (slot, manager.slotCount()))
            continue;

        readPreset (manager, manager.slots[(size_t) slot], *preset);
        ++runningNumber;
    }
}
} // namespace

juce::String embeddedText()
{
    return juce::String::fromUTF8 (BinaryData::factoryPresets_xml, BinaryData::factoryPresets_xmlSize);
}

void fill (ParamManager& manager, const juce::String& bankText)
{
    for (int slot = 0; slot < manager.slotCount(); ++slot)
        manager.slots[(size_t) slot].name = generatedName (manager, slot);
    manager.fillSlotsFromLiveValues();

    if (const auto bank = juce::parseXML (bankText))
        readBank (manager, *bank);

    // Runs whether or not the text parsed, so the slots are settled in both cases.
    manager.settleSlots();
}
} // namespace FactoryPresetBank
