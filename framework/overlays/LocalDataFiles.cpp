/*
 * Lists, copies, compares and removes folder trees while treating a symbolic link as an entry of
 * its own. Most of it rests on kindOf(), which does not look through links. The copying functions
 * take an entry's path relative to the source and rebuild it under the destination with inside().
 * isWithin() differs: it resolves links, because it compares real places. A failed copy is not
 * rolled back, so its partial result is left to the caller.
 */
#include "framework/overlays/LocalDataFiles.h"

#include <climits>
#include <unistd.h>

#include "platform/FileStatus.h"
#include "platform/RealPath.h"

namespace
{
// A link whose target is gone still counts as a link here, not as missing.
platform::FileStatus::Kind kindOf (const juce::File& path)
{
    return platform::fileStatus (path, platform::Links::notFollowed).kind;
}

// What a link holds, exactly as written (relative targets stay relative).
juce::String linkTarget (const juce::File& link)
{
    char buffer[PATH_MAX];
    // A failed call returns -1 and ends as an empty string, which makeLinkLike takes as a failure.
    const auto length = ::readlink (link.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));
    return length > 0 ? juce::String (juce::CharPointer_UTF8 (buffer), (size_t) length) : juce::String();
}

// symlink fails when the name is already taken, so an existing entry is not replaced. What the
// link points at need not exist.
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
        if (LocalDataFiles::isLink (entry.getFile()))
            links.add (entry.getFile());
    // The iterator promises no order, and sameFiles pairs the lists of two folders by index.
    links.sort();
    return links;
}
} // namespace

namespace LocalDataFiles
{
bool isPlainFile (const juce::File& file)
{
    return kindOf (file) == platform::FileStatus::Kind::regularFile;
}

bool isPlainFolder (const juce::File& folder)
{
    return kindOf (folder) == platform::FileStatus::Kind::folder;
}

juce::Array<juce::File> plainFilesUnder (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (! isPlainFolder (folder))
        return files;
    // findFiles also yields links and pipes, hence the check of each entry's kind.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles,
                                                            juce::File::FollowSymlinks::no))
        if (isPlainFile (entry.getFile()))
            files.add (entry.getFile());
    files.sort();
    return files;
}

juce::File inside (const juce::File& folder, const juce::String& relativePath)
{
    // For "/data" and "~notes" this gives "/data/~notes", where the "~" is no longer the first
    // character.
    return juce::File (folder.getFullPathName() + "/" + relativePath);
}

bool isLink (const juce::File& path)
{
    return kindOf (path) == platform::FileStatus::Kind::link;
}

bool copyTree (const juce::File& source, const juce::File& destination, juce::StringArray& skipped)
{
    // A source that is itself a link is refused, not copied through.
    if (! isPlainFolder (source) || ! destination.createDirectory())
        return false;
    for (const auto& entry : juce::RangedDirectoryIterator (source, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        const auto relative = file.getRelativePathFrom (source);
        const auto target = inside (destination, relative);
        if (isLink (file))
        {
            if (! makeLinkLike (file, target))
                return false;
        }
        else if (isPlainFolder (file))
        {
            // Folders are made for their own sake too, so an empty one is also copied.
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
        const auto target = inside (destination, link.getRelativePathFrom (source));
        // Whatever is already there wins, even a link that leads nowhere.
        if (kindOf (target) == platform::FileStatus::Kind::missing && ! makeLinkLike (link, target))
            return false;
    }
    return true;
}

bool sameFiles (const juce::File& a, const juce::File& b)
{
    const auto filesA = plainFilesUnder (a), filesB = plainFilesUnder (b);
    const auto linksA = linksUnder (a), linksB = linksUnder (b);
    // Equal counts make one index valid for both lists below. Empty folders and special files are
    // not compared.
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
    const auto inside = platform::realPlace (path), resolved = platform::realPath (folder);
    // Two empty Files would compare equal, so an empty one on either side gives false.
    return inside != juce::File() && resolved != juce::File() && (inside == resolved || inside.isAChildOf (resolved));
}

bool removeAll (const juce::File& path)
{
    path.deleteRecursively (false);
    // Judged by what is left, not by the deletion's own result: a path that never existed counts
    // as removed.
    return kindOf (path) == platform::FileStatus::Kind::missing;
}
} // namespace LocalDataFiles
