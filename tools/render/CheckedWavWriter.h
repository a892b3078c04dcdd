#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

// Writes a 32-bit float WAV into a stream it does not own, so that nothing the plug-in
// produces is clipped or dithered, and reports every write that fails: JUCE's writer
// returns the result of a block's write but drops that of the header it writes on closing.
class CheckedWavWriter
{
public:
    // The stream must outlive the writer; false from opened() when the header could not
    // be written.
    CheckedWavWriter (juce::OutputStream& destination, double sampleRate, int channels);
    ~CheckedWavWriter();

    bool opened() const { return writer != nullptr && ! failed; }

    // Writes frames of the buffer's channels from start on; false once any write failed.
    bool write (const juce::AudioBuffer<float>& buffer, int start, int frames);

    // Completes the header with the length; false when it or anything before failed.
    bool finish();

private:
    class FailureWatch;

    bool failed = false;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};
