#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "framework/core/StateChunk.h"

// A state --save-state wrote, read back for --load-state. Neither JUCE's hosting nor
// lilv reads the file: it is read once, up to a size no state of the plug-in reaches,
// checked whole by the one XML parser (for a VST3) or by the reader of the tool's own
// Turtle (for an LV2), and the plug-in is given a state built anew from what was read.
namespace SavedState
{
// The plug-in's largest state in base64, as either format's host keeps it, with room for
// what the host adds: far less than a file that would hold the tool up.
constexpr juce::int64 maxFileBytes = StateChunk::maxTextBytes / 3 * 4 + 1024 * 1024;

// A parameter the tool set (--set) and its normalised value when the state was saved. A
// plug-in need not restore every parameter from its state (this one leaves its Quality
// alone, by design): the file keeps them beside the plug-in's state, and a render from it
// sets them again after the state, so that it is the render that saved it.
struct KeptValue
{
    juce::String name;
    float value = 0.0f;

    // As the file holds it: the name with URL escapes, "=" and the shortest decimal that
    // reads back as the same float.
    std::string toText() const;
    // Nothing for a text that is not so: a value outside 0 to 1 or not finite, a name
    // that is no UTF-8 or holds a NUL, raw or escaped, among them.
    static std::optional<KeptValue> fromText (std::string_view text);
};

struct Loaded
{
    juce::MemoryBlock state; // to hand to setStateInformation
    std::vector<KeptValue> kept;
};

// The state, or nothing with a one-line reason in error. A file beyond maxFileBytes is
// refused from its size, before it is read. An LV2 state may list a port value for each
// of the plug-in's parameters (JUCE's LV2 hosting makes one of each control port, the
// host's bypass port among them) and for the host's free-wheeling port, and no more; it,
// or a VST3 state, may keep as many values as the plug-in has parameters and one more.
std::optional<Loaded> read (const juce::File& file, const juce::PluginDescription& plugin, int parameters,
                            juce::String& error);

// The file to save: the host's state of the plug-in (getStateInformation) with the values
// kept beside it. An LV2 state says the host is not free-wheeling, as a host that plays
// in real time saves it: the tool's offline render is no part of the plug-in's state.
// Nothing, with a reason in error, where the host's state is not of the shape read takes.
std::optional<juce::MemoryBlock> toFile (const juce::MemoryBlock& hostState, const juce::PluginDescription& plugin,
                                         int parameters, const std::vector<KeptValue>& kept, juce::String& error);
} // namespace SavedState
