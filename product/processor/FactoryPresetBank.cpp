#include "product/processor/FactoryPresetBank.h"

#include "BinaryData.h"
#include "framework/core/SettingsXml.h"

namespace FactoryPresetBank
{
namespace
{
void nameSlots (ParamManager& manager)
{
    for (int slot = 0; slot < manager.slotCount(); ++slot)
    {
        if (slot == 0)
            manager.slots[0].name = "Default";
        else if (manager.isUserSlot (slot))
            manager.slots[(size_t) slot].name = "USER" + juce::String (slot - manager.factorySlotCount + 1).paddedLeft ('0', 3);
        else
            manager.slots[(size_t) slot].name = "PRST" + juce::String (slot).paddedLeft ('0', 3);
    }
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

        const int number = preset->hasAttribute ("_No_") ? preset->getIntAttribute ("_No_") : runningNumber;
        const int slot = manager.slotForPresetNumber (number);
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
    nameSlots (manager);
    manager.fillSlotsFromLiveValues();

    if (const auto bank = juce::parseXML (bankText))
        readBank (manager, *bank);

    manager.settleSlots();
}
} // namespace FactoryPresetBank
