#pragma once

#include <cstddef>

#include "framework/core/HostPrivateData.h"
#include "framework/core/StateChunk.h"

// The plug-in's state as a host hands it back in JUCE's base64 text: the LV2 state's
// string, the Standalone's saved state. JUCE decodes such a text before the plug-in sees
// it and sizes the block by the number in front, so a negative or huge number ends the
// host (std::bad_alloc through the host's C callback). Only a text that holds exactly
// the bytes it announces, no more than the largest state chunk, is passed to JUCE.
namespace HostStateText
{
// A state chunk of the largest text (header, text and the closing zero byte) and the
// host's private data after it.
constexpr juce::int64 maxBlockBytes = StateChunk::maxBlockBytes + HostPrivateData::maxBytes;

// The size bytes of data up to the first zero byte (a JUCE string reads no further) are
// a well-formed block text (BlockText) of at most maxBlockBytes.
bool isAcceptable (const char* data, std::size_t size);
} // namespace HostStateText
