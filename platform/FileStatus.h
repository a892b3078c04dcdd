#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

namespace platform
{
// What lies at a path, with the size and modification time of a file there. The one
// place that tells a regular file from the rest: JUCE counts pipes, sockets and devices
// as files, but opening a pipe waits for a writer and a device may never end.
struct FileStatus
{
    enum class Kind
    {
        missing,
        regularFile,
        folder,
        link, // only when links are not followed
        special // a pipe, socket or device
    };

    Kind kind = Kind::missing;
    // The modification time to the nanosecond: JUCE's file times are whole seconds here.
    std::int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;

    bool isRegularFile() const { return kind == Kind::regularFile; }
};

enum class Links
{
    followed,
    notFollowed
};

// The status of path; missing for an empty path or one that cannot be examined.
FileStatus fileStatus (const juce::File& path, Links links = Links::followed);
// The status of an open file, which no later change at its path can alter.
FileStatus fileStatus (int descriptor);

inline bool isRegularFile (const juce::File& path, Links links = Links::followed)
{
    return fileStatus (path, links).isRegularFile();
}
} // namespace platform
