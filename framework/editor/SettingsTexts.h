#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The texts the settings panel shows about the build and the signal path.
struct SettingsTexts
{
    // " VST", " VST3", " AU", " AAX", " LV2" or " Standalone"; empty for anything else.
    static juce::String formatWord (juce::AudioProcessor::WrapperType wrapper);
    // " 64bit (x86_64)" and the like, from the build.
    static juce::String architectureWord();
    // Version, build date, format, credits and the closing notice, one per line.
    static juce::String aboutText (const juce::String& version, juce::AudioProcessor::WrapperType wrapper);
    // "Plugin Latency: N samples (T ms)" and the sample rate; T is 0.000 below one
    // sample of latency or without a sample rate.
    static juce::String latencyText (int latencySamples, double sampleRate);
    // The embedded credits, or a short built-in text when they are missing.
    static juce::String credits();
};
