#include "PluginLoader.h"

#include "platform/RealPath.h"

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

// JUCE's LV2 hosting first loads every bundle in the folders it searches by default,
// then those beside the bundle named, and of several bundles of one plug-in it keeps the
// first it finds: another bundle of the same plug-in there would be rendered in place of
// the one named. Returns that other bundle, if there is one.
juce::File otherBundleOfPlugin (juce::AudioPluginFormat& lv2, const juce::File& bundle, const juce::String& uri)
{
    if (uri.isEmpty())
        return {};
    auto folders = lv2.getDefaultLocationsToSearch();
    folders.add (bundle.getParentDirectory());
    const auto named = platform::realPath (bundle);
    for (int i = 0; i < folders.getNumPaths(); ++i)
        for (const auto& other : folders[i].findChildFiles (juce::File::findDirectories, false))
            if (uriFromManifest (other) == uri && platform::realPath (other) != named)
                return other;
    return {};
}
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
            const auto uri = uriFromManifest (path);
            if (const auto other = otherBundleOfPlugin (*format, path, uri); other != juce::File())
            {
                error = path.getFullPathName() + " cannot be loaded: JUCE's LV2 hosting may load " + uri + " from "
                        + other.getFullPathName() + " in its place; use that one, or move it away";
                return {};
            }
            // JUCE's LV2 host finds bundles by searching folders and names plug-ins by URI.
            format->searchPathsForPlugins (juce::FileSearchPath (path.getParentDirectory().getFullPathName()), false, false);
            format->findAllTypesForFile (types, uri);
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
