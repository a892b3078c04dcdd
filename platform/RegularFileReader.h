#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Reads a file from outside the binary only when it is a regular file. The file is
// opened without blocking and checked on the open descriptor, so a pipe or device
// put in its place after any earlier look can neither block the reader nor feed it
// without end.
struct RegularFileRead
{
    enum class Outcome
    {
        read,
        notRegular, // missing, or a pipe, socket, device or folder
        unreadable,
        tooLarge // more than the allowed bytes, also when it grew while being read
    };

    Outcome outcome = Outcome::notRegular;
    juce::MemoryBlock bytes;
};

RegularFileRead readRegularFile (const juce::File& file, juce::int64 maxBytes);
} // namespace platform
