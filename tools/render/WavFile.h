#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "platform/RegularFileStream.h"

struct sf_private_tag;

// WAV reading for the render tool.
namespace wav
{
// The sample rates the tool renders and generates at; a rate outside is a damaged header.
constexpr double lowestRate = 8000.0, highestRate = 384000.0;
// The most channels a file may hold: 7th-order ambisonics, the largest layout WAV files
// carry. A header beyond is damaged, and each channel would take a buffer of its own.
constexpr int mostChannels = 64;

// What a file holds.
struct Header
{
    juce::int64 frames = 0;
    int channels = 0;
    double sampleRate = 0.0;
};

// A WAV file (RIFF or RF64, plain or extensible, integer or float samples) read by
// libsndfile alone, through the one descriptor the file is opened with, every read
// checked: a read that fails, or that finds the file shorter than it was when opened,
// is an error, never silence.
class Reader
{
public:
    // The reader, or null with a one-line reason in error when the file cannot be read,
    // libsndfile refuses it (its reason given), or it holds what the tool does not read:
    // another format than WAV, more than mostChannels channels, samples other than 8 to
    // 32-bit integer or 32-bit float, or fewer frames than its header announces (cut short).
    static std::unique_ptr<Reader> open (const juce::File& file, juce::String& error);
    ~Reader();

    const Header& header() const { return head; }

    // Reads frames from start on into the buffer's first frames, silence past the end;
    // false with a one-line reason in error when the file could not be read.
    bool read (juce::AudioBuffer<float>& buffer, juce::int64 start, int frames, juce::String& error);

    Reader (const Reader&) = delete;
    Reader& operator= (const Reader&) = delete;

private:
    class Input;

    Reader (std::unique_ptr<Input> input, sf_private_tag* file, const Header& header, const juce::String& name);

    std::unique_ptr<Input> input; // outlives the file, which reads through it
    sf_private_tag* file;
    Header head;
    juce::String name;
    juce::int64 position = 0; // the next frame libsndfile reads
    std::vector<float> interleaved;
};
} // namespace wav
