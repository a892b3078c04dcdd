#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <juce_core/juce_core.h>

// An LV2 state as --save-state writes it: the Turtle lilv writes for one plug-in, with
// its ports' values and its state properties as strings. lilv and serd read Turtle by
// recursion over nested blank nodes, so a state from outside must never reach them:
// this reads exactly the shape lilv writes, by a fixed grammar that nests one level and
// does not recurse, and lilv is given the text toTurtle() builds from what was read. A
// hand-written reader here is the lesser evil: no Turtle parser of a well-kept library
// stays off the stack, and the shape is the tool's own.
class Lv2StateText
{
public:
    // The state, or nothing with why (the line and what was expected there) when the
    // text is not of that shape or lists more than mostEntries port values or state
    // properties: the reading stops there, so that a long list costs no more than a short one.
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
    void setPortValue (std::string_view symbol, const std::string& value);

    // The state as lilv writes it, with the tool's strings where there are any.
    std::string toTurtle() const;

private:
    std::string subject, pluginUri;
    std::vector<Entry> ports, stateProperties;
    std::vector<std::string> keptTexts;

    class Reader;
};
