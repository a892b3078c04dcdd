#pragma once

#include <juce_graphics/juce_graphics.h>

// A PNG of bit depth 1 with a two-colour palette (colour type 3), which JUCE's own
// writer cannot make: it writes 8-bit RGB or RGBA only.
juce::MemoryBlock encodeOneBitPng (int width, int height, juce::Colour colour0, juce::Colour colour1,
                                   const std::function<bool (int x, int y)>& usesColour1);

// The CRC-32 of PNG chunks and zlib (reflected polynomial 0xedb88320).
juce::uint32 crc32 (const void* data, size_t size, juce::uint32 crc = 0);
