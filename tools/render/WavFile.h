#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// WAV reading for the render tool.
namespace wav
{
// The sample rates the tool renders and generates at; a rate outside is a damaged header.
constexpr double lowestRate = 8000.0, highestRate = 384000.0;

// A reader for the whole file; null with a one-line reason in error when the file is no
// WAV JUCE reads, or is cut short of the frames its header announces (JUCE would read
// the missing ones as silence).
std::unique_ptr<juce::AudioFormatReader> openForReading (const juce::File& file, juce::String& error);
} // namespace wav
