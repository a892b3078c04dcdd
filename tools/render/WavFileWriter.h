#pragma once

#include "CheckedWavWriter.h"
#include "StagedFile.h"

// A 32-bit float WAV file that appears under its name only once every frame is written
// and the file is closed; until then, and after any failure, the name holds what it held.
class WavFileWriter
{
public:
    explicit WavFileWriter (const juce::File& target) : file (target) {}

    // Each returns false with a one-line reason in error.
    // frames: how many will be written.
    bool open (double sampleRate, int channels, juce::int64 frames, juce::String& error);
    bool write (const juce::AudioBuffer<float>& buffer, int start, int frames, juce::String& error);
    // placedLine: as StagedFile::commit takes it.
    bool commit (juce::String& error, const std::function<juce::String()>& placedLine = {});

private:
    StagedFile file;
    std::unique_ptr<CheckedWavWriter> wav;
};
