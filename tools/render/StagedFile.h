#pragma once

#include <juce_core/juce_core.h>

// A file written under a temporary name beside its target and put in the target's place
// only once all of it is written, synced and closed, so that a write that fails (a full
// disk, a lost device) never leaves part of a file under the target's name. Dropped
// before it is committed, it removes what it wrote; the target stays as it was. A
// target that is a link is written through: the file it names is replaced (or made),
// the link stays.
class StagedFile
{
public:
    explicit StagedFile (const juce::File& targetName);

    // Whether a file can be put in the target's place: its folder exists and takes files,
    // and the target is none, or a regular file (a device or a pipe must never have a file
    // renamed over it, and JUCE counts them as files). False with a one-line reason in error.
    static bool canReplace (const juce::File& targetName, juce::String& error);

    // Creates the temporary file once canReplace allows; false with a one-line reason in error.
    bool open (juce::String& error);

    // Unbuffered, so that every write reaches the file, or fails, when it is made.
    juce::OutputStream& stream() { return *output; }

    // Syncs and closes the temporary file and renames it to the target; false with a
    // one-line reason in error.
    bool commit (juce::String& error);

    // "could not write <target>: <the system's reason>", for a write to stream() that failed.
    juce::String describeFailure() const;

private:
    juce::File name, target; // as given, and the file it names
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::FileOutputStream> output;
};
