#pragma once

#include <juce_core/juce_core.h>

// Writes every settings file: the whole document with the settings text format, into
// a hidden temporary file beside the file it replaces, then renamed over it in one
// step, so a failed write leaves the old file whole.
//
// A settings file that is a symbolic link (dotfiles kept in a repository) stays one:
// the file it names is written. A folder, pipe, socket or device at the path is never
// deleted or written over: the write fails and the user is told (RefusedSettingsFiles).
namespace SettingsFileWriter
{
bool write (const juce::XmlElement& root, const juce::File& file);
} // namespace SettingsFileWriter
