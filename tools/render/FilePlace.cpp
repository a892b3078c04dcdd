#include "FilePlace.h"

#include <cstdlib>
#include <sys/stat.h>

namespace FilePlace
{
namespace
{
// The path with every link and "..", empty when some part of it does not exist.
juce::File resolved (const juce::File& file)
{
    const std::unique_ptr<char, decltype (&std::free)> path (::realpath (file.getFullPathName().toRawUTF8(), nullptr),
                                                             &std::free);
    return path != nullptr ? juce::File (juce::String::fromUTF8 (path.get())) : juce::File();
}

juce::File placeOf (const juce::File& name)
{
    auto file = written (name);
    if (file == juce::File())
        file = name;
    const auto folder = resolved (file.getParentDirectory());
    return folder != juce::File() ? folder.getChildFile (file.getFileName()) : file;
}
} // namespace

juce::File written (const juce::File& name)
{
    struct stat info {};
    if (::lstat (name.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode))
        return resolved (name);
    return name;
}

bool same (const juce::File& a, const juce::File& b)
{
    if (placeOf (a) == placeOf (b))
        return true;
    struct stat x {}, y {};
    return ::stat (a.getFullPathName().toRawUTF8(), &x) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &y) == 0
           && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}
} // namespace FilePlace
