#include "WavFile.h"

namespace wav
{
std::unique_ptr<juce::AudioFormatReader> openForReading (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "input file not found: " + file.getFullPathName();
        return nullptr;
    }
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0)
        error = "not a readable WAV file: " + file.getFullPathName();
    return error.isEmpty() ? std::move (reader) : nullptr;
}

std::unique_ptr<juce::AudioFormatWriter> openForWriting (const juce::File& file, double sampleRate, int channels,
                                                         juce::String& error)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return nullptr;
    }
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, 32, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot write a WAV file at " + juce::String (sampleRate) + " Hz";
        return nullptr;
    }
    stream.release(); // the writer owns the stream now
    return writer;
}
} // namespace wav
