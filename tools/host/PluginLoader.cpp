#include "PluginLoader.h"

#include <mutex>
#include <vector>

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

// The links to LV2 bundles, each alone in a temporary folder: JUCE's LV2 hosting reads a
// bundle's presets through its link while a plug-in from it lives, which may be longer
// than its loader, so they go when the process ends (the links, never what they lead to).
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
            if (link.deleteFile())
                link.getParentDirectory().deleteFile();
    }

    // The link, or none when no folder or link could be made.
    juce::File add (const juce::File& bundle)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("gravora-lv2-bundle", {}, false);
        const auto link = folder.getChildFile (bundle.getFileName());
        if (! folder.createDirectory() || ! bundle.createSymbolicLink (link, false))
        {
            folder.deleteFile();
            return {};
        }
        const std::lock_guard<std::mutex> hold (lock);
        links.push_back (link);
        return link;
    }

private:
    std::mutex lock;
    std::vector<juce::File> links;
};
} // namespace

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
            const auto link = BundleLinks::get().add (path);
            if (link == juce::File())
            {
                error = "cannot load " + path.getFullPathName() + ": no link to it could be made in "
                        + juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName();
                return {};
            }
            format->searchPathsForPlugins (juce::FileSearchPath (link.getParentDirectory().getFullPathName()), false, false);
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
