/*
 * Supplies the tests with a running plug-in and a signal to push through it. A path from
 * builtFormats() goes into loadPlugin(), channelsOf() gives the channel count for the caller's
 * buffer, and processNoise() fills that buffer, renders it in place and has isCleanAudio() judge
 * the result.
 */
#include "integration/HostedPlugin.h"

#include <cmath>
#include <gtest/gtest.h>

namespace integration
{
const std::vector<PluginFormat>& builtFormats()
{
    // The LV2 entry must stay last: Lv2RestoredValuesTest.cpp picks it with back().
    static const std::vector<PluginFormat> formats { { "VST3", GRAVORA_VST3_PATH, true, false },
                                                        { "LV2", GRAVORA_LV2_PATH, false, true } };
    return formats;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const PluginFormat& format, double sampleRate, int blockSize)
{
    PluginLoader loader;
    juce::String error;
    auto plugin = loader.load (juce::File (format.path), sampleRate, blockSize, error);
    // An ASSERT needs a void function, so a failed load is only recorded here and the null goes
    // back to the caller, which must check it.
    EXPECT_NE (plugin, nullptr) << format.name << ": " << error;
    if (plugin != nullptr)
        plugin->enableAllBuses();
    return plugin;
}

int channelsOf (const juce::AudioPluginInstance& plugin)
{
    return juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
}

void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float peak)
{
    // nextFloat() lies in [0, 1), so samples lie in [-peak, peak): with peak 0.5, a draw of 0.75
    // gives 0.25.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, peak * (2.0f * random.nextFloat() - 1.0f));
}

bool isCleanAudio (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (const float s = buffer.getSample (ch, i); ! std::isfinite (s) || std::fpclassify (s) == FP_SUBNORMAL)
                return false;
    return true;
}

bool processNoise (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    juce::MidiBuffer midi;
    fillNoise (buffer, random);
    plugin.processBlock (buffer, midi);
    return isCleanAudio (buffer);
}
} // namespace integration
