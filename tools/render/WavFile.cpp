#include "WavFile.h"

#include <cstring>

namespace wav
{
namespace
{
bool hasId (const char (&id)[4], const char* expected) { return std::memcmp (id, expected, 4) == 0; }

// Where the data chunk of a RIFF or RF64 stream starts, or -1 when there is none.
juce::int64 findDataChunk (juce::InputStream& stream)
{
    char id[4];
    if (stream.read (id, 4) != 4 || ! (hasId (id, "RIFF") || hasId (id, "RF64")))
        return -1;
    stream.skipNextBytes (8); // the size and "WAVE"
    while (stream.read (id, 4) == 4)
    {
        // RF64 gives the data size in its ds64 chunk; only where the data starts matters here.
        const auto size = (juce::uint32) stream.readInt();
        if (hasId (id, "data"))
            return stream.getPosition();
        stream.skipNextBytes ((juce::int64) size + (size & 1));
    }
    return -1;
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> openForReading (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "input file not found: " + file.getFullPathName();
        return nullptr;
    }
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));
    const auto name = file.getFullPathName();
    if (reader == nullptr || reader->numChannels < 1 || reader->sampleRate <= 0.0 || reader->bitsPerSample < 8)
    {
        error = "not a readable WAV file: " + name;
        return nullptr;
    }
    const auto stream = file.createInputStream();
    const auto dataStart = stream != nullptr ? findDataChunk (*stream) : -1;
    const auto frameBytes = (juce::int64) reader->numChannels * (reader->bitsPerSample / 8);
    const auto framesHeld = dataStart < 0 ? 0 : juce::jmax<juce::int64> (0, file.getSize() - dataStart) / frameBytes;
    if (framesHeld < reader->lengthInSamples)
    {
        error = name + " is cut short: its header announces " + juce::String (reader->lengthInSamples)
                + " frames, the file holds " + juce::String (framesHeld);
        return nullptr;
    }
    return reader;
}
} // namespace wav
