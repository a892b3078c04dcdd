/*
 * One status query supplies the file type, times and size, so a stamp never mixes two separate
 * lookups.
 */
#include "framework/core/FileStamp.h"

#include "platform/FileStatus.h"

FileStamp FileStamp::of (const juce::String& path)
{
    const auto status = platform::fileStatus (juce::File (path));
    if (! status.isRegularFile())
        return {};
    return { true, status.modifiedSeconds, status.modifiedNanoseconds, status.size };
}
