#pragma once

#include <juce_core/juce_core.h>

// Writes every settings file: the whole document with the settings text format, into
// a hidden temporary file beside the file it replaces, then renamed over it in one
// step, so a failed write leaves the old file whole.
//
// A settings file that is a symbolic link (dotfiles kept in a repository) stays one:
// the file it names is written. A folder, pipe, socket or device at the path is never
// deleted or written over: the write fails and the user is told (RefusedSettingsFiles).
//
// What is written is read again: a document that the settings reader would refuse (more
// bytes, nodes or attributes on one element than it reads) is not written, the file stays
// as it was and the user is told (RefusedSettingsFiles), where the reader would have set
// the written file aside at its next read and the settings would have started afresh.
namespace SettingsFileWriter
{
enum class Outcome
{
    written,
    failed,
    beyondTheReader // left unwritten: the reader would refuse it
};

Outcome writeDocument (const juce::XmlElement& root, const juce::File& file);

// True when the file was written.
bool write (const juce::XmlElement& root, const juce::File& file);
} // namespace SettingsFileWriter
