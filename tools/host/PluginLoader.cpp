#include "PluginLoader.h"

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
} // namespace

juce::OwnedArray<juce::PluginDescription> PluginLoader::findTypes (const juce::File& path)
{
    juce::OwnedArray<juce::PluginDescription> types;
    for (auto* format : formats.getFormats())
    {
        if (format->getName() == "LV2")
        {
            if (! path.isDirectory() || ! path.getFileName().endsWithIgnoreCase (".lv2"))
                continue;
            // JUCE's LV2 host finds bundles by searching folders and names plug-ins by URI.
            format->searchPathsForPlugins (juce::FileSearchPath (path.getParentDirectory().getFullPathName()), false, false);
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
    const auto types = findTypes (path);
    if (types.isEmpty())
    {
        error = "no VST3 or LV2 plug-in in " + path.getFullPathName();
        return nullptr;
    }
    auto instance = formats.createPluginInstance (*types.getFirst(), sampleRate, blockSize, error);
    if (instance == nullptr && error.isEmpty())
        error = "could not instantiate " + types.getFirst()->name;
    return instance;
}
