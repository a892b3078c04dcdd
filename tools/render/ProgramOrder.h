#pragma once

#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

// A hosted plug-in's programs numbered as the plug-in numbers them. JUCE's LV2 hosting
// lists a bundle's presets in the order its RDF store happens to keep them, which changes
// with the bundle's path, so its index 5 is some other program than the plug-in's 5.
// JUCE's LV2 wrapper writes one preset per program into the bundle's manifest, in program
// order and labelled with the program's name: matched by label, the manifest gives the
// plug-in's order back. Where the labels do not match the host's programs one to one,
// the plug-in's numbers are unknown and programs are found by name only.
class ProgramOrder
{
public:
    // hostNames in the host's order; pluginNames in the plug-in's order, or none when the
    // host's order is the plug-in's (a VST3).
    ProgramOrder (const juce::StringArray& hostNames, const std::optional<juce::StringArray>& pluginNames);

    // The preset labels an LV2 manifest gives, in the order it gives them.
    static juce::StringArray presetLabels (const juce::String& manifest);

    int size() const { return (int) hostIndices.size(); }
    juce::String name (int program) const { return names[program]; }
    int hostIndex (int program) const { return hostIndices[(size_t) program]; }

    // Why the programs cannot be told by number, in the host's order then; empty when they can.
    const juce::String& whyNumbersAreUnknown() const { return numbersUnknown; }

    // The program of that name, or else of that number; nothing, with the reason in error,
    // when none or several programs could be meant.
    std::optional<int> find (const juce::String& nameOrNumber, juce::String& error) const;

private:
    juce::StringArray names;
    std::vector<int> hostIndices;
    juce::String numbersUnknown;
};
