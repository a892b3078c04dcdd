#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

struct RenderOptions
{
    juce::File plugin, input, output;
    juce::File stateOutput;                                    // none: the state is not saved
    int blockSize = 512;
    juce::String program;                                      // name or index; empty keeps the plug-in's own
    std::vector<std::pair<juce::String, juce::String>> parameters; // name (or id) and plain text value
    bool listOnly = false;
};

// Runs a WAV file through a plug-in block by block at the file's sample rate.
class Renderer
{
public:
    // Returns false with a one-line reason in error.
    bool run (const RenderOptions& options, juce::String& error);

private:
    bool applyProgram (juce::AudioPluginInstance& plugin, const juce::String& program, juce::String& error);
    bool applyParameters (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& error);
    void list (juce::AudioPluginInstance& plugin);
    bool saveState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error);
    bool render (juce::AudioPluginInstance& plugin, juce::AudioFormatReader& reader, const RenderOptions& options,
                 juce::String& error);
};
