#pragma once

#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

// A hosted plug-in's programs numbered as the plug-in numbers them. JUCE's LV2 hosting
// lists a bundle's presets in the order its RDF store happens to keep them, which changes
// with the bundle's path, so its index 5 is some other program than the plug-in's 5.
// JUCE's LV2 wrapper writes one preset per program into the bundle's manifest, in program
// order and labelled with the program's name: matched by label, the manifest gives the
// plug-in's order back.
class ProgramOrder
{
public:
    // hostNames in the host's order; pluginNames in the plug-in's order, or none when the
    // host's order is the plug-in's (a VST3). Names that do not match one to one leave
    // the host's order.
    ProgramOrder (const juce::StringArray& hostNames, const juce::StringArray& pluginNames);

    // The preset labels an LV2 manifest gives, in the order it gives them.
    static juce::StringArray presetLabels (const juce::String& manifest);

    int size() const { return (int) hostIndices.size(); }
    juce::String name (int program) const { return names[program]; }
    int hostIndex (int program) const { return hostIndices[(size_t) program]; }

    // The program of that name, or else of that number.
    std::optional<int> find (const juce::String& nameOrNumber) const;

private:
    juce::StringArray names;
    std::vector<int> hostIndices;
};
