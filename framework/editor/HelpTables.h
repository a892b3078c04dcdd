#pragma once

#include <memory>
#include <string_view>

#include <juce_core/juce_core.h>

// The help texts by help key, from five sources consulted in this order, the last that
// has a key winning: the product's XML resource, the framework's XML resource, the
// product's JSON table, the framework's JSON table and the user's override file.
class HelpTables
{
public:
    struct Text
    {
        juce::String title, description;
    };

    // The override file is read only up to this size; a larger one is refused.
    static constexpr juce::int64 maxOverrideBytes = 1024 * 1024;
    // The help table is two levels deep; a file nested deeper than this is refused.
    static constexpr int maxOverrideNesting = 64;

    // Texts of the four embedded sources; one that does not parse is left out silently.
    HelpTables (const juce::String& productXml, const juce::String& frameworkXml, const juce::String& productJson,
                const juce::String& frameworkJson);
    // The embedded resources "help_json", "defaultHelp_json" and the two XML resources.
    static std::unique_ptr<HelpTables> fromEmbeddedResources();

    // Reads the override file when it is a regular file; the error text of a file that
    // is too large, too deeply nested or does not parse (the file is then left out),
    // else empty.
    juce::String loadOverride (const juce::File& file);
    // The same for the file's bytes, which should be UTF-8 JSON.
    void setOverrideText (std::string_view json, juce::String& error);

    // Empty title and description for a key no source has.
    Text lookup (const juce::String& key) const;

private:
    std::unique_ptr<juce::XmlElement> productXml, frameworkXml;
    juce::var productTable, frameworkTable, overrideTable;

    static void lookupXml (const juce::XmlElement* root, const juce::String& key, Text& text);
    static void lookupJson (const juce::var& table, const juce::String& key, Text& text);
};
