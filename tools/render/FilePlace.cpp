/*
 * Resolves a name to the place a write would reach, and compares two names by place, then by file
 * identity.
 */
#include "FilePlace.h"

#include <sys/stat.h>

#include "platform/RealPath.h"

namespace FilePlace
{
juce::File of (const juce::File& name)
{
    const auto written = platform::writtenPlace (name);
    return written != juce::File() ? written : name;
}

bool same (const juce::File& a, const juce::File& b)
{
    if (of (a) == of (b))
        return true;
    // An inode number is unique only within its device, so both must match; a name that stat
    // cannot reach matches nothing here.
    struct stat x {}, y {};
    return ::stat (a.getFullPathName().toRawUTF8(), &x) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &y) == 0
           && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}
} // namespace FilePlace
