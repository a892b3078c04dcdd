#pragma once

#include <juce_core/juce_core.h>

// The host-state block: JUCE's binary XML layout. A little-endian magic "VC2!", the
// length of the text, the XML text on one line (header, a space, the root element)
// and a 0 byte; the length is the block size - 9.
namespace StateChunk
{
constexpr juce::uint32 magic = 0x21324356;
constexpr int headerBytes = 8;

// Longer texts are refused unread. The product's largest state, recorded slots for the
// four hours of sides a state restores, is about 90 MB; two full 35-minute sides make
// about 26 MB.
constexpr juce::int64 maxTextBytes = 128 * 1024 * 1024;
// The block of the longest text read: header, text and its closing 0 byte.
constexpr juce::int64 maxBlockBytes = headerBytes + maxTextBytes + 1;

// The state's root element is named after the product: its name without spaces.
juce::String rootTagFor (const juce::String& productName);

// Replaces block's content with the chunk of root, without the characters XML cannot
// hold (control characters, U+FFFE, U+FFFF), so that what is written is read again.
void write (const juce::XmlElement& root, juce::MemoryBlock& block);

// The root element of a chunk, or null when the block is not one: too short, wrong
// magic, a length of 0 or less, text longer than maxTextBytes (refused from the length
// and the block's size before a byte of it is read), or text that ExternalXml refuses. A
// length beyond the block reads what is there. Text beside child elements is
// dropped, so that what is read can be written again.
std::unique_ptr<juce::XmlElement> read (const void* data, int size);
} // namespace StateChunk
