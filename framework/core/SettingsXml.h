#pragma once

#include <juce_core/juce_core.h>

// Lookups in settings documents. Tags are matched ignoring case with explicit
// comparisons (JUCE's own lookups assert when only the case differs); attribute
// names are matched exactly.
namespace SettingsXml
{
// Parses a settings file; null when it is missing, not XML, or too large or too
// deeply nested to be a settings file (the parser recurses once per level, so a
// hostile file could otherwise exhaust the stack).
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;
constexpr int maxNesting = 64;

// An upper bound of the element nesting of XML text.
int nestingDepth (const char* text);

bool hasTagIgnoringCase (const juce::XmlElement& element, const juce::String& tag);

// The first child element of parent whose tag equals tag ignoring case, or null.
juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag);

// In the first child of root named section (ignoring case): the attribute named
// exactly key, else the one named alternativeKey. Returns false, out unchanged,
// when there is neither.
bool findSettingAttribute (const juce::XmlElement& root, const juce::String& section, const juce::String& key,
                           const juce::String& alternativeKey, juce::String& out);
} // namespace SettingsXml
