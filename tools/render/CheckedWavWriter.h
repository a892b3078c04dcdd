#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

struct sf_private_tag;

// Writes a 32-bit float WAV with libsndfile, the library the tool reads WAV with, into a
// stream it does not own, so that nothing the plug-in produces is clipped or dithered: an
// extensible format chunk and a fact chunk, as float samples need, or an RF64 file when
// the audio would not fit in 4 GB. Every write that fails is reported, the header's on
// closing included.
class CheckedWavWriter
{
public:
    // The stream must outlive the writer; false from opened() when the header could not
    // be written. frames: how many will be written, which decides RIFF or RF64.
    CheckedWavWriter (juce::OutputStream& destination, double sampleRate, int channels, juce::int64 frames);
    ~CheckedWavWriter();

    bool opened() const;

    // Writes frames of the buffer's channels from start on; false once any write failed.
    bool write (const juce::AudioBuffer<float>& buffer, int start, int frames);

    // Completes the header with the length; false when it or anything before failed.
    bool finish();

    CheckedWavWriter (const CheckedWavWriter&) = delete;
    CheckedWavWriter& operator= (const CheckedWavWriter&) = delete;

private:
    class Output;

    std::unique_ptr<Output> output; // outlives the file, which writes through it
    sf_private_tag* file = nullptr;
    int channels;
    std::vector<float> interleaved;
};
