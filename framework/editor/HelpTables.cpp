/*
 * Holds parsed help sources and answers a key by asking each in turn. XML sources are searched by
 * tag name, JSON ones in the object under "help". lookup() hands the same Text through all five,
 * and a source without the key leaves it as it was. Only the override can change after
 * construction, through loadOverride() or setOverrideText().
 */
#include "framework/editor/HelpTables.h"

#include "framework/core/ExternalJson.h"
#include "platform/RegularFileReader.h"
#include "resources/EmbeddedResources.h"

namespace
{
juce::var parseJsonOrVoid (const juce::String& text)
{
    juce::var parsed;
    // Empty or malformed text becomes a void value, which lookupJson() treats as a table without
    // entries.
    return text.isNotEmpty() && juce::JSON::parse (text, parsed).wasOk() ? parsed : juce::var();
}

// An embedded text up to its first NUL byte; empty when the resource is missing.
juce::String embeddedText (const char* name)
{
    int size = 0;
    const char* data = findEmbeddedResource (name, size);
    // The scan is bounded by the resource's size, so data without a NUL byte is not read past its
    // end.
    return data != nullptr ? juce::String::fromUTF8 (data, (int) ::strnlen (data, (size_t) size)) : juce::String();
}
} // namespace

HelpTables::HelpTables (const juce::String& productXmlText, const juce::String& frameworkXmlText,
                        const juce::String& productJson, const juce::String& frameworkJson)
    : productXml (juce::parseXML (productXmlText)),
      frameworkXml (juce::parseXML (frameworkXmlText)),
      productTable (parseJsonOrVoid (productJson)),
      frameworkTable (parseJsonOrVoid (frameworkJson))
{
}

std::unique_ptr<HelpTables> HelpTables::fromEmbeddedResources()
{
    return std::make_unique<HelpTables> (embeddedText ("productHelp_xml"), embeddedText ("frameworkHelp_xml"),
                                         embeddedText ("help_json"), embeddedText ("defaultHelp_json"));
}

juce::String HelpTables::loadOverride (const juce::File& file)
{
    // Cleared first, so a file that is missing or refused also drops the texts of an earlier load.
    overrideTable = juce::var();

    using Outcome = platform::RegularFileRead::Outcome;
    const auto read = platform::readRegularFile (file, maxOverrideBytes);
    if (read.outcome == Outcome::tooLarge)
        return file.getFileName() + " is larger than 1 MiB and was not read.";
    if (read.outcome != Outcome::read)
        return {};

    juce::String error;
    setOverrideText ({ static_cast<const char*> (read.bytes.getData()), read.bytes.getSize() }, error);
    return error;
}

void HelpTables::setOverrideText (std::string_view json, juce::String& error)
{
    error = ExternalJson::parse (json, maxOverrideNesting, overrideTable).getErrorMessage();
}

void HelpTables::lookupXml (const juce::XmlElement* root, const juce::String& key, Text& text)
{
    if (root == nullptr)
        return;

    for (const auto* child : root->getChildIterator())
    {
        // Tags match in any letter case, while JSON keys must match exactly; the first matching
        // child wins over later duplicates.
        if (child->getTagName().equalsIgnoreCase (key))
        {
            text.title = child->hasAttribute ("title") ? child->getStringAttribute ("title")
                                                       : juce::String ("Warning: Missing headline");
            text.description = child->getAllSubText();
            return;
        }
    }
}

void HelpTables::lookupJson (const juce::var& table, const juce::String& key, Text& text)
{
    // A void value or one that is not an object gives null here, so a table of the wrong shape
    // counts as having no entries.
    const auto* root = table.getDynamicObject();
    const auto help = root != nullptr ? root->getProperty ("help") : juce::var();
    const auto* entries = help.getDynamicObject();

    if (entries == nullptr || ! entries->hasProperty (key))
        return;

    const auto* entry = entries->getProperty (key).getDynamicObject();

    if (entry == nullptr)
        return;

    // An entry replaces both fields even when it has only one: an override with just a title shows
    // "Error: description", not the description of an earlier source.
    text.title = entry->hasProperty ("title") ? entry->getProperty ("title").toString() : juce::String ("Error: title");
    text.description = entry->hasProperty ("description") ? entry->getProperty ("description").toString()
                                                          : juce::String ("Error: description");
}

HelpTables::Text HelpTables::lookup (const juce::String& key) const
{
    Text text;
    lookupXml (productXml.get(), key, text);
    lookupXml (frameworkXml.get(), key, text);
    lookupJson (productTable, key, text);
    lookupJson (frameworkTable, key, text);
    lookupJson (overrideTable, key, text);
    return text;
}
