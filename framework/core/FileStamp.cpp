#include "framework/core/FileStamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of (const juce::String& path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return {};
    return { true, (std::int64_t) info.st_mtim.tv_sec, (std::int64_t) info.st_mtim.tv_nsec, (std::int64_t) info.st_size };
}
