#include "framework/overlays/LocalDataFiles.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace
{
bool statWithoutFollowing (const juce::File& path, struct stat& info)
{
    return path.getFullPathName().isNotEmpty() && ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0;
}
} // namespace

namespace LocalDataFiles
{
bool isPlainFile (const juce::File& file)
{
    struct stat info;
    return statWithoutFollowing (file, info) && S_ISREG (info.st_mode);
}

bool isPlainFolder (const juce::File& folder)
{
    struct stat info;
    return statWithoutFollowing (folder, info) && S_ISDIR (info.st_mode);
}

juce::Array<juce::File> plainFilesUnder (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (! isPlainFolder (folder))
        return files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
        if (isPlainFile (entry.getFile()))
            files.add (entry.getFile());
    files.sort();
    return files;
}

bool copyPlainTree (const juce::File& source, const juce::File& destination)
{
    if (! isPlainFolder (source) || ! destination.createDirectory())
        return false;
    for (const auto& entry : juce::RangedDirectoryIterator (source, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        const auto target = destination.getChildFile (file.getRelativePathFrom (source));
        if (isPlainFolder (file) && ! target.createDirectory())
            return false;
        if (isPlainFile (file) && ! (target.getParentDirectory().createDirectory() && file.copyFileTo (target)))
            return false;
    }
    return true;
}

bool sameFiles (const juce::File& a, const juce::File& b)
{
    const auto filesA = plainFilesUnder (a), filesB = plainFilesUnder (b);
    if (filesA.size() != filesB.size())
        return false;
    for (int i = 0; i < filesA.size(); ++i)
        if (filesA[i].getRelativePathFrom (a) != filesB[i].getRelativePathFrom (b)
            || ! filesA[i].hasIdenticalContentTo (filesB[i]))
            return false;
    return true;
}

bool isWithin (const juce::File& path, const juce::File& folder)
{
    // The path itself may not exist yet: its folder is resolved.
    char resolvedFolder[PATH_MAX], resolvedParent[PATH_MAX];
    if (::realpath (folder.getFullPathName().toRawUTF8(), resolvedFolder) == nullptr
        || ::realpath (path.getParentDirectory().getFullPathName().toRawUTF8(), resolvedParent) == nullptr)
        return false;
    const auto inside = juce::File (juce::String (juce::CharPointer_UTF8 (resolvedParent))).getChildFile (path.getFileName());
    const juce::File resolved { juce::String (juce::CharPointer_UTF8 (resolvedFolder)) };
    return inside == resolved || inside.isAChildOf (resolved);
}

bool removeAll (const juce::File& path)
{
    path.deleteRecursively (false);
    struct stat info;
    return ! statWithoutFollowing (path, info);
}
} // namespace LocalDataFiles
