#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include "platform/RegularFileStream.h"

// WAV reading for the render tool.
namespace wav
{
// The sample rates the tool renders and generates at; a rate outside is a damaged header.
constexpr double lowestRate = 8000.0, highestRate = 384000.0;
// The most channels a file may hold: 7th-order ambisonics, the largest layout WAV files
// carry. A header beyond is damaged, and each channel would take a buffer of its own.
constexpr int mostChannels = 64;

// A WAV file opened once and read whole, every read checked: JUCE's reader takes a read
// that fails, or one that finds the file shorter than it was when opened, for the end of
// the data and makes silence of the rest.
class Reader
{
public:
    // The reader, or null with a one-line reason in error when the file cannot be read,
    // is no WAV JUCE reads, or is cut short of the frames its header announces (JUCE
    // would read the missing ones as silence).
    static std::unique_ptr<Reader> open (const juce::File& file, juce::String& error);

    const juce::AudioFormatReader& header() const { return *format; }

    // Reads frames from start on into the buffer's first frames, silence past the end;
    // false with a one-line reason in error when the file could not be read.
    bool read (juce::AudioBuffer<float>& buffer, juce::int64 start, int frames, juce::String& error);

private:
    class CheckedInput;

    // The reader of a file opened as a regular file; name is its path, for the errors.
    static std::unique_ptr<Reader> open (std::unique_ptr<platform::RegularFileStream> file, const juce::String& name,
                                         juce::String& error);

    Reader (std::unique_ptr<juce::AudioFormatReader> format, const CheckedInput& input, const juce::String& name);

    std::unique_ptr<juce::AudioFormatReader> format; // owns the input
    const CheckedInput& input;
    juce::String name;
};
} // namespace wav
