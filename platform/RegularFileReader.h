#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// A whole file from outside the binary, read through RegularFileStream with a size cap.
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
