#include "PluginLoader.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "Leftovers.h"

PluginLoader::PluginLoader()
{
    formats.addDefaultFormats();
}

namespace
{
// The URI of the plug-in an LV2 bundle declares in its manifest, or empty.
juce::String uriFromManifest (const juce::File& bundle)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    for (int open = manifest.indexOfChar ('<'); open >= 0; open = manifest.indexOfChar (open + 1, '<'))
    {
        const int close = manifest.indexOfChar (open, '>');
        if (close < 0)
            break;
        if (manifest.substring (close + 1).trimStart().startsWith ("a lv2:Plugin"))
            return manifest.substring (open + 1, close);
    }
    return {};
}

// Whether a folder's path reaches lilv whole as a search path: JUCE splits one at ';' and
// trims white space, lilv splits at ':' and expands '$' and '~'.
bool searchPathTakesWhole (const juce::String& path)
{
    if (! path.startsWithChar ('/'))
        return false;
    for (const auto c : path)
        if (c <= ' ' || c > '~' || juce::String (":;\"$~\\").containsChar (c))
            return false;
    return true;
}

// lilv reads a bundle through its link two folders below the one the links go in (a run
// folder of the render tool's and the link's own), and JUCE's hosting writes bundles of
// its own as deep: a folder of a longer path leaves too little of PATH_MAX for a bundle's
// name and the names of its files (lilv fails with "File name too long").
constexpr int longestLinksParent = PATH_MAX / 2;

// The folder the links go in: $TMPDIR, or /tmp where its path would not reach lilv whole,
// or is too long for what is read below it.
juce::File linksParent()
{
    const auto given = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto path = given.getFullPathName();
    return searchPathTakesWhole (path) && path.getNumBytesAsUTF8() <= longestLinksParent ? given : juce::File ("/tmp");
}

// The links to LV2 bundles, each alone in a temporary folder made with a name of its own
// and for its owner alone (another user cannot make it first, nor put a bundle in it):
// JUCE's LV2 hosting reads a bundle's presets through its link while a plug-in from it
// lives, which may be longer than its loader, so they go when the process ends (the
// links, never what they lead to), or when a signal ends it at once (Leftovers).
class BundleLinks
{
public:
    static BundleLinks& get()
    {
        static BundleLinks links;
        return links;
    }

    ~BundleLinks()
    {
        for (const auto& link : links)
        {
            ::unlinkat (link.folderFd, link.name.toRawUTF8(), 0);
            ::unlinkat (link.parentFd, link.folderName.toRawUTF8(), AT_REMOVEDIR);
            Leftovers::forget (link.linkNote);
            Leftovers::forget (link.folderNote);
            ::close (link.folderFd);
            ::close (link.parentFd);
        }
    }

    // The link, or none when no folder or link could be made.
    juce::File add (const juce::File& bundle, const juce::File& parent)
    {
        Link link;
        link.name = bundle.getFileName();
        link.parentFd = ::open (parent.getFullPathName().toRawUTF8(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        auto path = parent.getChildFile ("gravora-lv2-bundle-XXXXXX").getFullPathName().toStdString();
        if (link.parentFd < 0 || ::mkdtemp (path.data()) == nullptr)
        {
            ::close (link.parentFd);
            return {};
        }
        const juce::File folder (path);
        link.folderName = folder.getFileName();
        link.folderFd = ::open (path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        link.folderNote = Leftovers::noteFolder (link.parentFd, link.folderName.toRawUTF8(), link.folderFd);
        link.linkNote = Leftovers::noteFile (link.folderFd, link.name.toRawUTF8());
        const std::lock_guard<std::mutex> hold (lock);
        links.push_back (link);
        if (link.folderFd < 0
            || ::symlinkat (bundle.getFullPathName().toRawUTF8(), link.folderFd, link.name.toRawUTF8()) != 0)
            return {};
        return folder.getChildFile (link.name);
    }

private:
    struct Link
    {
        int parentFd = -1, folderFd = -1;
        juce::String folderName, name;
        int folderNote = -1, linkNote = -1;
    };

    std::mutex lock;
    std::vector<Link> links;
};
} // namespace

void PluginLoader::useATemporaryFolderLilvReads()
{
    if (linksParent() != juce::File::getSpecialLocation (juce::File::tempDirectory))
        ::setenv ("TMPDIR", linksParent().getFullPathName().toRawUTF8(), 1);
}

juce::OwnedArray<juce::PluginDescription> PluginLoader::findTypes (const juce::File& path, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> types;
    for (auto* format : formats.getFormats())
    {
        if (format->getName() == "LV2")
        {
            if (! path.isDirectory() || ! path.getFileName().endsWithIgnoreCase (".lv2"))
                continue;
            // JUCE's LV2 hosting (patched to read no folder before it is asked: see
            // cmake/PatchedLv2Host.cmake) loads every bundle in the folders it searches and
            // names plug-ins by URI: it searches a folder that holds only a link to the
            // bundle, so that no other bundle is read and no other copy of the plug-in can
            // stand in for the one named.
            const auto parent = linksParent();
            const auto link = BundleLinks::get().add (path, parent);
            if (link == juce::File())
            {
                error = "cannot load " + path.getFullPathName() + ": no link to it could be made in "
                        + parent.getFullPathName();
                return {};
            }
            juce::FileSearchPath folder;
            folder.add (link.getParentDirectory());
            format->searchPathsForPlugins (folder, false, false);
            format->findAllTypesForFile (types, uriFromManifest (path));
        }
        else if (format->fileMightContainThisPluginType (path.getFullPathName()))
        {
            format->findAllTypesForFile (types, path.getFullPathName());
        }
    }
    return types;
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::load (const juce::File& path, double sampleRate, int blockSize,
                                                               juce::String& error)
{
    if (! path.exists())
    {
        error = "plug-in not found: " + path.getFullPathName();
        return nullptr;
    }
    const auto types = findTypes (path, error);
    if (types.isEmpty())
    {
        if (error.isNotEmpty())
            return nullptr;
        error = "no VST3 or LV2 plug-in in " + path.getFullPathName();
        return nullptr;
    }
    auto instance = formats.createPluginInstance (*types.getFirst(), sampleRate, blockSize, error);
    if (instance == nullptr && error.isEmpty())
        error = "could not instantiate " + types.getFirst()->name;
    return instance;
}
