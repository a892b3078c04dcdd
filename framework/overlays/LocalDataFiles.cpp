#include "framework/overlays/LocalDataFiles.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool statWithoutFollowing (const juce::File& path, struct stat& info)
{
    return path.getFullPathName().isNotEmpty() && ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0;
}

// What a link holds, exactly as written (relative targets stay relative).
juce::String linkTarget (const juce::File& link)
{
    char buffer[PATH_MAX];
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));
    return length > 0 ? juce::String (juce::CharPointer_UTF8 (buffer), (size_t) length) : juce::String();
}

bool makeLinkLike (const juce::File& link, const juce::File& target)
{
    const auto destination = linkTarget (link);
    return destination.isNotEmpty() && target.getParentDirectory().createDirectory()
           && ::symlink (destination.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}

juce::Array<juce::File> linksUnder (const juce::File& folder)
{
    juce::Array<juce::File> links;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
        if (struct stat info; statWithoutFollowing (entry.getFile(), info) && S_ISLNK (info.st_mode))
            links.add (entry.getFile());
    links.sort();
    return links;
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

bool isLink (const juce::File& path)
{
    struct stat info;
    return statWithoutFollowing (path, info) && S_ISLNK (info.st_mode);
}

bool copyTree (const juce::File& source, const juce::File& destination, juce::StringArray& skipped)
{
    if (! isPlainFolder (source) || ! destination.createDirectory())
        return false;
    for (const auto& entry : juce::RangedDirectoryIterator (source, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        const auto relative = file.getRelativePathFrom (source);
        const auto target = destination.getChildFile (relative);
        if (isLink (file))
        {
            if (! makeLinkLike (file, target))
                return false;
        }
        else if (isPlainFolder (file))
        {
            if (! target.createDirectory())
                return false;
        }
        else if (isPlainFile (file))
        {
            if (! (target.getParentDirectory().createDirectory() && file.copyFileTo (target)))
                return false;
        }
        else
        {
            skipped.add (relative);
        }
    }
    return true;
}

bool copyMissingLinks (const juce::File& source, const juce::File& destination)
{
    for (const auto& link : linksUnder (source))
    {
        struct stat info;
        const auto target = destination.getChildFile (link.getRelativePathFrom (source));
        if (! statWithoutFollowing (target, info) && ! makeLinkLike (link, target))
            return false;
    }
    return true;
}

bool sameFiles (const juce::File& a, const juce::File& b)
{
    const auto filesA = plainFilesUnder (a), filesB = plainFilesUnder (b);
    const auto linksA = linksUnder (a), linksB = linksUnder (b);
    if (filesA.size() != filesB.size() || linksA.size() != linksB.size())
        return false;
    for (int i = 0; i < filesA.size(); ++i)
        if (filesA[i].getRelativePathFrom (a) != filesB[i].getRelativePathFrom (b)
            || ! filesA[i].hasIdenticalContentTo (filesB[i]))
            return false;
    for (int i = 0; i < linksA.size(); ++i)
        if (linksA[i].getRelativePathFrom (a) != linksB[i].getRelativePathFrom (b)
            || linkTarget (linksA[i]) != linkTarget (linksB[i]))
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
