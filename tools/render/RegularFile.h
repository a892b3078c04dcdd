#pragma once

#include <sys/stat.h>

#include <juce_core/juce_core.h>

// Whether the path names a regular file, links followed. JUCE counts pipes and devices
// as files, but opening a pipe waits for a writer and a device may never end.
inline bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
