#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Generated programme material for demos and end-to-end checks: a few seconds of
// tones, a sweep and noise, the same every time.
namespace demo
{
juce::AudioBuffer<float> makeProgramme (double sampleRate, double seconds);

// Writes the programme as a stereo WAV; false with a one-line reason in error.
bool writeProgramme (const juce::File& file, double sampleRate, double seconds, juce::String& error);

// Prints length, channels, rate, peak and whether every sample is finite; false when
// the file cannot be read.
bool inspect (const juce::File& file, juce::String& error);
} // namespace demo
