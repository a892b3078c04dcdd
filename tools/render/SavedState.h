#pragma once

#include <optional>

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

// The state to hand to setStateInformation, or nothing with a one-line reason in error.
// A file beyond maxFileBytes is refused from its size, before it is read. An LV2 state
// may list a port value for each of the plug-in's parameters (JUCE's LV2 hosting makes
// one of each control port, the host's bypass port among them) and for the host's
// free-wheeling port, and no more.
std::optional<juce::MemoryBlock> read (const juce::File& file, const juce::PluginDescription& plugin, int parameters,
                                       juce::String& error);
} // namespace SavedState
