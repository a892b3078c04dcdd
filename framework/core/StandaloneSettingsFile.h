#pragma once

#include <juce_core/juce_core.h>

// The settings file of JUCE's Standalone window ("~/.config/<name>.settings": the
// window's place, the audio setup, the plug-in's state), which JUCE reads with its own
// XML parser (PropertiesFile) and decodes again: the audio setup's XML with that parser,
// the plug-in's state from its base64 text. Each of these is read here first, by the
// readers of outside text, before JUCE sees the file.
namespace StandaloneSettingsFile
{
// The file holds the plug-in's state as base64 text, a third larger than the state.
constexpr juce::int64 maxFileBytes = 192 * 1024 * 1024;
// A device setup names a device, its channels and MIDI inputs.
constexpr juce::int64 maxAudioSetupBytes = 1024 * 1024;

enum class Outcome
{
    usable,   // no file, or one that JUCE may read
    setAside, // refused and moved aside (RefusedSettingsFiles): JUCE starts without it
    leftInPlace // refused or not a regular file, and still there: JUCE must not read it
};

// Checks file and, when it is refused, moves it aside with a notice for the first
// editor to show; what cannot be moved, and a folder, pipe or device at the path, is
// left where it is with a notice.
Outcome check (const juce::File& file);
} // namespace StandaloneSettingsFile
