#pragma once

#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

// WAV files built chunk by chunk, every field as given, also fields no sound file holds:
// the structures of RIFF and RF64 files (ds64, extensible format chunks, chunks short,
// repeated, odd-sized or hidden in the audio) for the tests and seeds of WAV readers.
namespace wavchunks
{
using Bytes = juce::MemoryBlock;

// A chunk: its id, its size (the payload's unless given) and the payload, padded to an
// even length unless told not to be.
inline Bytes chunk (const char* id, const Bytes& payload, std::optional<juce::uint32> size = {}, bool pad = true)
{
    juce::MemoryOutputStream out;
    out.write (id, 4);
    out.writeInt ((int) size.value_or ((juce::uint32) payload.getSize()));
    out << payload;
    if (pad && (payload.getSize() & 1) != 0)
        out.writeByte (0);
    return out.getMemoryBlock();
}

struct Format
{
    int encoding = 1; // 1 integer, 3 float, 0xfffe extensible
    int channels = 2;
    juce::uint32 rate = 8000;
    int bits = 16;
    int frameBytes = 4;
    std::optional<juce::uint32> bytesPerSecond {}; // rate * frameBytes unless given
    int subFormat = 1; // of an extensible chunk: 1 integer, 3 float
};

// A format chunk of 16 bytes, or of 40 with the extension when the encoding is 0xfffe.
inline Bytes fmt (const Format& f)
{
    juce::MemoryOutputStream out;
    out.writeShort ((short) f.encoding);
    out.writeShort ((short) f.channels);
    out.writeInt ((int) f.rate);
    out.writeInt ((int) f.bytesPerSecond.value_or ((juce::uint32) (f.rate * (juce::uint32) f.frameBytes)));
    out.writeShort ((short) f.frameBytes);
    out.writeShort ((short) f.bits);
    if (f.encoding == 0xfffe)
    {
        out.writeShort (22); // the extension's size
        out.writeShort ((short) f.bits); // valid bits
        out.writeInt (f.channels == 2 ? 3 : 4); // the speakers: left and right, or centre
        const juce::uint8 guidTail[14] { 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 };
        out.writeShort ((short) f.subFormat);
        out.write (guidTail, sizeof (guidTail));
    }
    return chunk ("fmt ", out.getMemoryBlock());
}

inline Bytes ds64 (juce::int64 riffSize, juce::int64 dataSize, juce::int64 frames)
{
    juce::MemoryOutputStream out;
    out.writeInt64 (riffSize);
    out.writeInt64 (dataSize);
    out.writeInt64 (frames);
    out.writeInt (0); // no table
    return chunk ("ds64", out.getMemoryBlock());
}

// The samples as the bytes of a data chunk: little-endian integers of the given width,
// or 32-bit floats.
inline Bytes samples (const std::vector<double>& values, int bits, bool floating)
{
    juce::MemoryOutputStream out;
    for (const double v : values)
    {
        if (floating)
            out.writeFloat ((float) v);
        else if (bits == 8)
            out.writeByte ((char) (juce::uint8) (128 + juce::roundToInt (v * 128.0)));
        else
        {
            const auto scaled = (juce::int64) std::llround (v * (double) (1LL << (bits - 1)));
            for (int b = 0; b < bits / 8; ++b)
                out.writeByte ((char) ((scaled >> (8 * b)) & 0xff));
        }
    }
    return out.getMemoryBlock();
}

// "RIFF", its size (what follows unless given), "WAVE" and the chunks.
inline Bytes riff (const std::vector<Bytes>& chunks, std::optional<juce::uint32> size = {})
{
    juce::MemoryOutputStream body;
    body.write ("WAVE", 4);
    for (const auto& c : chunks)
        body << c;
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    out.writeInt ((int) size.value_or ((juce::uint32) body.getDataSize()));
    out << body.getMemoryBlock();
    return out.getMemoryBlock();
}

// "RF64", 0xFFFFFFFF for the size the ds64 chunk gives, "WAVE" and the chunks.
inline Bytes rf64 (const std::vector<Bytes>& chunks)
{
    auto file = riff (chunks, 0xffffffffu);
    file.copyFrom ("RF64", 0, 4);
    return file;
}

// The head of an RF64 data chunk, whose size the ds64 chunk gives, then the bytes.
inline Bytes rf64Data (const Bytes& bytes)
{
    juce::MemoryOutputStream out;
    out.write ("data", 4);
    out.writeInt (-1);
    out << bytes;
    return out.getMemoryBlock();
}

inline Bytes join (const std::vector<Bytes>& parts)
{
    juce::MemoryOutputStream out;
    for (const auto& p : parts)
        out << p;
    return out.getMemoryBlock();
}

inline Bytes listInfo() { return chunk ("LIST", join ({ Bytes ("INFO", 4), chunk ("INAM", Bytes ("side A", 6)) })); }

struct NamedFile
{
    const char* name;
    Bytes bytes;
};

// The damaged files that JUCE's reader and the tool's own chunk walk read differently:
// a crash (SIGFPE), an endless loop, uninitialised samples and wrong lengths.
inline std::vector<NamedFile> damagedFiles()
{
    const auto eight = samples ({ 0.5, -0.5, 0.25, -0.25 }, 16, false);
    return {
        // a rate of 0xFFFFFFFF and 0x80000000 bytes a second, and no data chunk (36 bytes)
        { "rate-of-all-ones", riff ({ fmt ({ 1, 2, 0xffffffffu, 16, 4, 0x80000000u }) }) },
        { "no-channels", riff ({ fmt ({ 1, 0, 8000, 16, 0 }), chunk ("data", eight) }) },
        // two ds64 chunks that disagree, and a LIST chunk inside the audio the first announces
        { "rf64-two-ds64-list-in-audio",
          rf64 ({ ds64 (124, 8, 2), ds64 (1000, 1000, 250), fmt ({}),
                  rf64Data (join ({ eight, listInfo(), eight, eight })) }) },
        // a format chunk of 12 bytes: the next chunk's bytes would be read as its last fields
        { "format-chunk-short",
          riff ({ chunk ("fmt ", Bytes ("\x01\x00\x02\x00\x40\x1f\x00\x00\x00\x7d\x00\x00", 12)),
                  chunk ("LIST", join ({ Bytes ("\x06\x00\x14\x00", 4), Bytes ("INFO", 4) })), chunk ("data", eight) }) },
        { "rf64-negative-data-size", rf64 ({ ds64 (100, -8, 2), fmt ({}), rf64Data (eight) }) },
        // 41 bytes of 16-bit stereo and no pad byte after them
        { "odd-data-without-pad",
          riff ({ fmt ({}), chunk ("data", join ({ eight, eight, eight, eight, eight, Bytes ("\x7f", 1) }), {}, false) }) },
    };
}
} // namespace wavchunks
