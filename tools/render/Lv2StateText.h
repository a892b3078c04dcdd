#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <juce_core/juce_core.h>

// An LV2 state as --save-state writes it: the Turtle lilv writes for one plug-in, with its
// ports' values and its state properties as strings. Read and written by serd, as JUCE's
// LV2 hosting reads and writes it. serd reads nested blank nodes and collections by
// recursion: a text that opens more of them than the state has ports, and one more, is
// refused before serd sees it, so that no nesting can reach the end of the stack.
class Lv2StateText
{
public:
    // The state, or nothing with why when the text is no Turtle, is not of that shape, or
    // lists more than mostEntries port values or state properties: the reading stops there,
    // so that a long list costs no more than a short one. Prefixes the text does not declare
    // are lilv's (lv2:, pset:, state: and the others lilv writes without declaring them).
    static std::optional<Lv2StateText> read (std::string_view text, size_t mostEntries, juce::String& why);

    // A port's symbol and value, or a state property's URI and string.
    struct Entry
    {
        std::string key, text;
    };

    // The URI of the plug-in the state applies to.
    const std::string& plugin() const { return pluginUri; }
    const std::vector<Entry>& properties() const { return stateProperties; }

    // The tool's own strings beside the plug-in's state (keptUri), which lilv passes by:
    // the parameter values the tool set (see SavedState).
    static constexpr const char* keptUri = "urn:veltmoor:gravora-render:set";
    const std::vector<std::string>& kept() const { return keptTexts; }
    void setKept (std::vector<std::string> texts) { keptTexts = std::move (texts); }

    // Changes the value of the port with this symbol, where the state lists one.
    void setPortValue (std::string_view symbol, double value);

    // Whose the state is: JUCE's LV2 hosting names it after the plug-in ("/savedState"); a
    // file names itself (<>), as a host that loads a state file looks for it there.
    enum class Subject
    {
        host,
        file
    };

    // The state as lilv writes it, with its prefixes declared and the tool's strings where
    // there are any.
    std::string toTurtle (Subject subject) const;

private:
    std::string pluginUri;
    std::vector<Entry> ports, stateProperties;
    std::vector<std::string> keptTexts;

    class Reader;
};
