#pragma once

#include <juce_core/juce_core.h>

// The head of a plain WAV file with every field as given, also fields no sound file
// holds, for the tests and seeds of WAV readers.
namespace wavheader
{
struct Layout
{
    int encoding; // 1 integer, 3 float, others as given
    int channels, bits, frameBytes, rate, frames;
};

// "RIFF", a 16-byte "fmt " chunk, any further chunks as given and the "data" chunk's
// head announcing frames of frameBytes each; the caller writes the samples, as many as
// it likes.
inline void write (juce::OutputStream& out, const Layout& layout, const juce::MemoryBlock& chunksBeforeData = {})
{
    const auto dataBytes = layout.frames * layout.frameBytes;
    out.write ("RIFF", 4);
    out.writeInt (4 + 24 + (int) chunksBeforeData.getSize() + 8 + dataBytes);
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort ((short) layout.encoding);
    out.writeShort ((short) layout.channels);
    out.writeInt (layout.rate);
    // bytes a second, cut to the field's 32 bits as a damaged header's would be
    out.writeInt ((int) (juce::uint32) ((juce::int64) layout.rate * layout.frameBytes));
    out.writeShort ((short) layout.frameBytes);
    out.writeShort ((short) layout.bits);
    out << chunksBeforeData;
    out.write ("data", 4);
    out.writeInt (dataBytes);
}
} // namespace wavheader
