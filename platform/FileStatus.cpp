/*
 * Turns what stat, lstat or fstat reports into a FileStatus; a failed call gives the default one,
 * whose kind is missing.
 */
#include "platform/FileStatus.h"

#include <sys/stat.h>

namespace platform
{
namespace
{
FileStatus statusFrom (const struct stat& info)
{
    using Kind = FileStatus::Kind;
    const auto kind = S_ISREG (info.st_mode)   ? Kind::regularFile
                      : S_ISDIR (info.st_mode) ? Kind::folder
                      : S_ISLNK (info.st_mode) ? Kind::link
                                               : Kind::special;
    // For a link itself, st_size is the length of the target's path, not the size of the target.
    return { kind, (std::int64_t) info.st_size, (std::int64_t) info.st_mtim.tv_sec,
             (std::int64_t) info.st_mtim.tv_nsec };
}
} // namespace

FileStatus fileStatus (const juce::File& path, Links links)
{
    const auto name = path.getFullPathName();
    struct stat info {};
    if (name.isEmpty())
        return {};
    // A link whose target is gone fails in stat and counts as missing, while lstat still reports
    // the link.
    const int examined = links == Links::followed ? ::stat (name.toRawUTF8(), &info) : ::lstat (name.toRawUTF8(), &info);
    return examined == 0 ? statusFrom (info) : FileStatus();
}

FileStatus fileStatus (int descriptor)
{
    struct stat info {};
    return ::fstat (descriptor, &info) == 0 ? statusFrom (info) : FileStatus();
}
} // namespace platform
