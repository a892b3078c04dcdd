#pragma once

#include <functional>

#include "platform/StagedFile.h"

// An output of the tool, staged beside its target (platform::StagedFile), so that a
// write that fails (a full disk, a lost device) never leaves part of a file under the
// target's name. Dropped before it is committed, it removes what it wrote; the target
// stays as it was; a signal that ends the tool at once removes it too (Leftovers). A
// target that is a link is written through: the file it names is replaced (or made), the
// link stays. Errors name the target as the user gave it.
class StagedFile
{
public:
    explicit StagedFile (const juce::File& targetName);
    ~StagedFile();

    // Whether a file can be put in the target's place: its folder exists and takes files,
    // and the target is none, or a regular file (a device or a pipe must never have a file
    // renamed over it, and JUCE counts them as files). False with a one-line reason in error.
    static bool canReplace (const juce::File& targetName, juce::String& error);

    // Creates the temporary file once canReplace allows; false with a one-line reason in error.
    bool open (juce::String& error);

    // Unbuffered, so that every write reaches the file, or fails, when it is made.
    juce::OutputStream& stream() { return file.stream(); }

    // Puts the file in the target's place; false with a one-line reason in error, or
    // with the interruption where a signal asked to stop before its name changed. Once the
    // file is there, the line placedLine gives (the "wrote" line) is noted with the caught
    // signals still held, so that a second signal cannot end the tool with the file untold;
    // the folder's sync and the line's printing follow with them free, so that neither a
    // slow disk nor a stdout that makes the tool wait (a pipe nobody drains) keeps a signal
    // from ending the tool (StandardOutput).
    bool commit (juce::String& error, const std::function<juce::String()>& placedLine = {});

    // "could not write <target>: <the system's reason>", for a write to stream() that failed.
    juce::String describeFailure() const;

private:
    juce::File name; // as given
    platform::StagedFile file; // in the place of the file the name leads to
    int leftover = -1;         // the temporary file's note
};
