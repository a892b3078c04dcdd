/*
 * Encodes a two-colour picture as a PNG held in memory. encodeOneBitPng() writes the signature and
 * then the chunks in the order the format demands, palette before pixel data. Helpers build each
 * chunk's content, and writeChunk() adds the length and checksum around it.
 */
#include "OneBitPng.h"

// Inverting on entry and exit lets calls be chained: passing the result for one block as crc for
// the next gives the checksum of both joined. With size 0 the crc comes back unchanged.
juce::uint32 crc32 (const void* data, size_t size, juce::uint32 crc)
{
    crc = ~crc;
    for (auto* byte = static_cast<const juce::uint8*> (data); size-- > 0; ++byte)
    {
        crc ^= *byte;
        // 0 minus the low bit is a mask of all ones or all zeros, so the polynomial is applied
        // only when the bit shifted out is 1.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

namespace
{
void writeChunk (juce::MemoryOutputStream& png, const char* type, const juce::MemoryBlock& data)
{
    // The checksum covers type and data but the length counts data alone: a 13-byte IHDR stores 13
    // and sums 17 bytes. Copying exactly 4 bytes leaves out the string's terminator.
    juce::MemoryBlock typeAndData (type, 4);
    typeAndData.append (data.getData(), data.getSize());
    png.writeIntBigEndian ((int) data.getSize());
    png.write (typeAndData.getData(), typeAndData.getSize());
    png.writeIntBigEndian ((int) crc32 (typeAndData.getData(), typeAndData.getSize()));
}

juce::MemoryBlock header (int width, int height)
{
    juce::MemoryOutputStream ihdr;
    ihdr.writeIntBigEndian (width);
    ihdr.writeIntBigEndian (height);
    const juce::uint8 depthTypeAndMethods[] = { 1, 3, 0, 0, 0 }; // 1 bit, palette, deflate, adaptive, no interlace
    ihdr.write (depthTypeAndMethods, sizeof (depthTypeAndMethods));
    return ihdr.getMemoryBlock();
}

// Three bytes per colour; a colour's position in the list is the index its pixels use.
juce::MemoryBlock palette (std::initializer_list<juce::Colour> colours)
{
    juce::MemoryOutputStream plte;
    for (auto colour : colours)
    {
        plte.writeByte ((char) colour.getRed());
        plte.writeByte ((char) colour.getGreen());
        plte.writeByte ((char) colour.getBlue());
    }
    return plte.getMemoryBlock();
}

// Each row: filter type 0, then the pixels packed eight to a byte, leftmost in the high bit.
juce::MemoryBlock compressedRows (int width, int height, const std::function<bool (int, int)>& usesColour1)
{
    juce::MemoryOutputStream zlib;
    {
        // The inner scope matters: destroying the deflater finishes the compressed data, which
        // must happen before the block is read.
        juce::GZIPCompressorOutputStream deflater (zlib, 9); // window bits 0: the zlib format PNG wants
        const int rowBytes = (width + 7) / 8;
        std::vector<juce::uint8> row ((size_t) rowBytes + 1);
        for (int y = 0; y < height; ++y)
        {
            std::fill (row.begin(), row.end(), juce::uint8 (0));
            for (int x = 0; x < width; ++x)
                if (usesColour1 (x, y))
                    row[(size_t) (1 + x / 8)] |= (juce::uint8) (0x80 >> (x % 8));
            deflater.write (row.data(), row.size());
        }
    }
    return zlib.getMemoryBlock();
}
} // namespace

juce::MemoryBlock encodeOneBitPng (int width, int height, juce::Colour colour0, juce::Colour colour1,
                                   const std::function<bool (int x, int y)>& usesColour1)
{
    juce::MemoryOutputStream png;
    const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    png.write (signature, sizeof (signature));
    writeChunk (png, "IHDR", header (width, height));
    writeChunk (png, "PLTE", palette ({ colour0, colour1 }));
    writeChunk (png, "IDAT", compressedRows (width, height, usesColour1));
    writeChunk (png, "IEND", {});
    return png.getMemoryBlock();
}
