#pragma once

#include <juce_core/juce_core.h>

#include "framework/core/StateChunk.h"

// What a host's session keeps of the plug-in beside the product's state: the host's
// bypass, which the product's state XML leaves out. It follows the product's chunk as
// a second chunk of the same layout, "<HostPrivateData Bypass="1"/>", written only when
// bypassed: the product's own chunk is left as it was, and a reader that reads the
// length of the first chunk only (an older product, JUCE's XML reader) never sees it.
namespace HostPrivateData
{
// The longest private data written: the room a reader of state blocks leaves for it.
constexpr int maxBytes = 128;

// Appends the private data to chunk, a product's state chunk.
void append (bool bypassed, juce::MemoryBlock& chunk);

// Whether a product's state chunk of size bytes carries the bypass; false for a chunk
// without private data (older states, or data that cannot be read, a Bypass value other
// than the "1" written among them).
bool isBypassed (const void* data, int size);
} // namespace HostPrivateData
