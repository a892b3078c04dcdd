#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

// What tells one version of a file from the next: modification time to the
// nanosecond and size. JUCE's own file times are whole seconds here, which would
// miss a second write within the same second.
struct FileStamp
{
    bool regularFile = false;
    std::int64_t seconds = 0, nanoseconds = 0, size = 0;

    // The stamp of the regular file at path; an empty stamp when there is none.
    static FileStamp of (const juce::String& path);

    bool operator== (const FileStamp& other) const
    {
        return regularFile == other.regularFile && seconds == other.seconds && nanoseconds == other.nanoseconds
               && size == other.size;
    }
    bool operator!= (const FileStamp& other) const { return ! (*this == other); }
};
