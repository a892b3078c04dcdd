#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Generated programme material for demos and end-to-end checks: a few seconds of
// tones, a sweep and noise, the same every time.
namespace demo
{
// The programme made block by block, so that an hour at the highest rate never has to
// be held whole (it would take 11 GB).
class Programme
{
public:
    Programme (double sampleRate, double seconds);

    juce::int64 length() const { return frames; }

    // Fills the first frames of both channels of the block with the next frames; the
    // number filled, 0 at the end.
    int next (juce::AudioBuffer<float>& block);

private:
    const double sampleRate, duration;
    const juce::int64 frames;
    const double fade;
    juce::Random noise { 20261212 };
    double sweepPhase = 0.0;
    juce::int64 made = 0;
};

// Writes the programme as a stereo WAV; false with a one-line reason in error.
bool writeProgramme (const juce::File& file, double sampleRate, double seconds, juce::String& error);

// Prints length, channels, rate, peak and whether every sample is finite; false when
// the file cannot be read.
bool inspect (const juce::File& file, juce::String& error);
} // namespace demo
