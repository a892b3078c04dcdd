#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Opens a file with the desktop's default application: xdg-open with the path as its one
// argument, started without a shell, so no character of the path is ever interpreted.
// Tests replace launch to record the argument list.
class FileOpener
{
public:
    virtual ~FileOpener() = default;

    // The argument list that opens file.
    static juce::StringArray argumentsFor (const juce::File& file);

    // False when the opener could not be started.
    bool open (const juce::File& file) { return launch (argumentsFor (file)); }

    // Starts the program of arguments[0] and reaps it on a thread of its own.
    virtual bool launch (const juce::StringArray& arguments);

    // The process-wide opener.
    static FileOpener& system();
};
} // namespace platform
