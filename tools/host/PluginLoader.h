#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Finds and instantiates a VST3 bundle or an LV2 bundle given by its path.
class PluginLoader
{
public:
    PluginLoader();

    // JUCE's LV2 hosting loads bundles of its own from a folder it makes in $TMPDIR, and
    // the links to an LV2 bundle go there too: where the path of $TMPDIR would not reach
    // lilv whole, or leaves too little room for the paths read below it, it becomes /tmp
    // for the process. For a host's start, before any thread that could read the
    // environment.
    static void useATemporaryFolderLilvReads();

    // Returns the plug-in, or null with a one-line reason in error.
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& path, double sampleRate, int blockSize,
                                                     juce::String& error);

private:
    // None, with a reason in error where one is known.
    juce::OwnedArray<juce::PluginDescription> findTypes (const juce::File& path, juce::String& error);

    juce::AudioPluginFormatManager formats;
};
