#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The settings file of JUCE's Standalone window ("~/.config/<name>.settings": the
// window's place, the audio setup, the plug-in's state), which JUCE reads with its own
// XML parser (PropertiesFile) and decodes again: the audio setup's XML with that parser,
// the plug-in's state from its base64 text. Each of these is read here first, by the
// readers of outside text, before JUCE sees the file. A plug-in state JUCE would hand
// to a plug-in that refuses it (not a state chunk, or one of another product) counts as
// damaged too: the plug-in would start from its defaults and those would be saved over
// the user's state at quit.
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

// Checks the file at a settings path and, when it is refused, moves it aside with a
// notice for the first editor to show; what cannot be moved, and a folder, pipe or
// device at the path, is left where it is with a notice. A link at the path is
// followed to read its file, which is the user's wherever it lies: refused, neither the
// link nor its file is moved or written, and the notice says where the link leads.
// stateRootTag names the root element of the states the plug-in takes
// (StateChunk::rootTagFor).
Outcome check (const juce::File& file, const juce::String& stateRootTag);

// The settings at options' file, checked, or null when they cannot be used (the run
// then keeps its settings in memory). A file that is a link (dotfiles kept in a
// repository) is read and saved through the link: the file it names gets the settings,
// and the link stays. A link whose file is refused gives null, so that the user's file
// stays as it is.
std::unique_ptr<juce::PropertiesFile> open (const juce::PropertiesFile::Options& options,
                                            const juce::String& stateRootTag);
} // namespace StandaloneSettingsFile
