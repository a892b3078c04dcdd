#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "PluginLoader.h"

namespace integration
{
// The built plug-in of one format, loaded through JUCE's hosting as a host would.
struct PluginFormat
{
    const char* name;
    const char* path;
    // JUCE's LV2 hosting adds a bypass port of its own and shows values as plain
    // numbers, so only the VST3 shows the plug-in's own parameter texts.
    bool showsParameterTexts;
    // VST3 caps a block at the prepared maximum, and JUCE's VST3 wrapper overruns its
    // scratch buffers past it: only the LV2 is given a block twice the prepared size.
    bool takesLargerBlocks;
};

inline void PrintTo (const PluginFormat& format, std::ostream* os) { *os << format.name; }

// Both formats the build produces; the paths come from the build.
const std::vector<PluginFormat>& builtFormats();

// Names parameterised tests after the format.
inline std::string formatName (const testing::TestParamInfo<PluginFormat>& info) { return info.param.name; }

// Channels a block for the plug-in needs: the larger of its input and output counts.
int channelsOf (const juce::AudioPluginInstance& plugin);

// Loads the plug-in with all buses enabled, or fails the current test.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const PluginFormat& format, double sampleRate, int blockSize);

// Fills every channel with uniform white noise at the given peak.
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float peak = 0.5f);

// True when every sample is finite and none is subnormal.
bool isCleanAudio (const juce::AudioBuffer<float>& buffer);

// A stereo noise block sized for the plug-in, processed once: returns whether the output is clean.
bool processNoise (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, juce::Random& random);
} // namespace integration
