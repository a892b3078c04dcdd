#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "SavedState.h"
#include "WavFile.h"

struct RenderOptions
{
    juce::File plugin, input, output;
    juce::File stateInput;                                     // none: the plug-in starts from its defaults
    juce::File stateOutput;                                    // none: the state is not saved
    int blockSize = 512;
    juce::String program;                                      // name or index; empty keeps the plug-in's own
    std::vector<std::pair<juce::String, juce::String>> parameters; // name (or id) and plain text value
    bool keepLatency = false;                                  // write the raw output, delay included
    bool listOnly = false;
};

// Runs a WAV file through a plug-in block by block at the file's sample rate. By default
// the output is lined up with the input, as a host with delay compensation plays it: the
// input is followed by silence as long as the plug-in's latency, and as many frames as
// the latency are dropped from the start.
class Renderer
{
public:
    // Returns false with a one-line reason in error; nothing is then written. A signal
    // that asks the tool to stop (see Interruption) ends it so, between blocks.
    bool run (const RenderOptions& options, juce::String& error);

private:
    // The parameters --set or the state loaded set, whose values a saved state keeps.
    juce::StringArray keptNames;

    bool list (const RenderOptions& options, juce::String& error);
    bool applySettings (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& error);
    bool loadState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error);
    bool setKeptValues (juce::AudioPluginInstance& plugin, const std::vector<SavedState::KeptValue>& kept,
                        const juce::File& file, juce::String& error);
    bool applyProgram (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& error);
    bool applyParameters (juce::AudioPluginInstance& plugin, const RenderOptions& options, juce::String& error);
    bool saveState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error);
    bool render (juce::AudioPluginInstance& plugin, wav::Reader& input, const RenderOptions& options,
                 juce::String& error);
};
