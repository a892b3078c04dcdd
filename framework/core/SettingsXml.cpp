/*
 * Reads settings files and looks up sections and attributes in them. parseFile() hands each
 * refused file to RefusedSettingsFiles, so its callers need only handle a null root.
 */
#include "framework/core/SettingsXml.h"

#include "framework/core/RefusedSettingsFiles.h"

namespace SettingsXml
{
ExternalXml::Limits limits() { return { maxFileBytes }; }

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    auto result = ExternalXml::parseFile (file, limits());
    if (ExternalXml::isRefusal (result.verdict))
        RefusedSettingsFiles::setAside (file, ExternalXml::describe (result.verdict));
    // root is a member of a local, which a plain return would not move, and a unique_ptr cannot be
    // copied.
    return std::move (result.root);
}

bool hasTagIgnoringCase (const juce::XmlElement& element, const juce::String& tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (! child->isTextElement() && hasTagIgnoringCase (*child, tag))
            return child;
    return nullptr;
}

bool findSettingAttribute (const juce::XmlElement& root, const juce::String& section, const juce::String& key,
                           const juce::String& alternativeKey, juce::String& out)
{
    const auto* element = findChildIgnoringCase (root, section);
    if (element == nullptr)
        return false;

    // The order gives key precedence. An empty name is skipped, so a caller without an alternative
    // can pass an empty one; an attribute that is present but empty still counts as found.
    for (const auto& name : { key, alternativeKey })
    {
        if (name.isNotEmpty() && element->hasAttribute (name))
        {
            out = element->getStringAttribute (name);
            return true;
        }
    }
    return false;
}
} // namespace SettingsXml
