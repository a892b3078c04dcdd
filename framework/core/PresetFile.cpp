/*
 * Loads and saves the preset file as a whole XML tree and looks presets up in it. A caller takes
 * the tree from read, finds the presets element and a preset by number inside it, and can pass the
 * root to write. The lookups return pointers into the caller's tree, which must outlive them.
 */
#include "framework/core/PresetFile.h"

#include "framework/core/LocalDataFile.h"
#include "framework/core/SettingsFileWriter.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/SettingsXml.h"
#include "framework/core/TextNumber.h"

PresetFile::PresetFile (const ProductInfo& productInfo, const juce::String& fileName)
    : product (productInfo), file (getLocalDataFile (productInfo, fileName))
{
}

std::unique_ptr<juce::XmlElement> PresetFile::read() const
{
    return SettingsXml::parseFile (file);
}

bool PresetFile::write (const juce::XmlElement& root) const
{
    const juce::File folder (getLocalDataFile (product, {}));

    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;

    if (! SettingsFileWriter::write (root, file))
        return false;

    // Reached only after a successful write, so a failed one sends no notice to the store.
    SettingsStore::shared().presetFileWritten();
    return true;
}

juce::XmlElement* PresetFile::findPresets (const juce::XmlElement& root)
{
    return SettingsXml::findChildIgnoringCase (root, "presets");
}

juce::Array<juce::XmlElement*> PresetFile::presetElements (const juce::XmlElement& presets)
{
    juce::Array<juce::XmlElement*> found;

    for (auto* child : presets.getChildIterator())
        if (SettingsXml::hasTagIgnoringCase (*child, "preset"))
            found.add (child);

    return found;
}

// When a number occurs twice, the first match in document order wins. With liveOnly, deleted
// entries are passed over and the search goes on.
juce::XmlElement* PresetFile::findPreset (const juce::XmlElement& presets, int number, bool liveOnly)
{
    for (auto* preset : presetElements (presets))
        if (numberOf (*preset) == number && ! (liveOnly && isDeleted (*preset)))
            return preset;

    return nullptr;
}

int PresetFile::numberOf (const juce::XmlElement& preset)
{
    return TextNumber::readLeadingInt (preset.getStringAttribute ("_No_"));
}

bool PresetFile::isDeleted (const juce::XmlElement& preset)
{
    return preset.getBoolAttribute ("_Deleted_");
}
