#pragma once

#include <juce_core/juce_core.h>

#include "framework/core/ExternalXml.h"

// Lookups in settings documents. Tags are matched ignoring case with explicit
// comparisons (JUCE's own lookups assert when only the case differs); attribute
// names are matched exactly.
namespace SettingsXml
{
// Parses a settings file through ExternalXml; null when it is missing, unreadable or
// refused. A refused file is set aside (RefusedSettingsFiles) where its folder allows,
// else left unread and told; either way its reader starts from defaults.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

// A settings file holds a few dozen presets and sections: well below this.
constexpr juce::int64 maxFileBytes = 4 * 1024 * 1024;

// What a settings file may hold to be read (ExternalXml's other limits as they are); the
// writers write nothing beyond it (SettingsFileWriter).
ExternalXml::Limits limits();

bool hasTagIgnoringCase (const juce::XmlElement& element, const juce::String& tag);

// The first child element of parent whose tag equals tag ignoring case, or null.
juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag);

// In the first child of root named section (ignoring case): the attribute named
// exactly key, else the one named alternativeKey. Returns false, out unchanged,
// when there is neither.
bool findSettingAttribute (const juce::XmlElement& root, const juce::String& section, const juce::String& key,
                           const juce::String& alternativeKey, juce::String& out);
} // namespace SettingsXml
