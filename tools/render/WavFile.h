#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// WAV reading and writing for the render tool.
namespace wav
{
std::unique_ptr<juce::AudioFormatReader> openForReading (const juce::File& file, juce::String& error);

// 32-bit float WAV, so nothing the plug-in produces is clipped or dithered.
std::unique_ptr<juce::AudioFormatWriter> openForWriting (const juce::File& file, double sampleRate, int channels,
                                                         juce::String& error);
} // namespace wav
