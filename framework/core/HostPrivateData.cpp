#include "framework/core/HostPrivateData.h"

namespace HostPrivateData
{
namespace
{
const juce::String tag ("HostPrivateData"), bypassAttribute ("Bypass");

// Where the product's chunk ends: after the closing 0 byte of its text.
juce::int64 endOfProductChunk (const void* data, int size)
{
    if (data == nullptr || size <= StateChunk::headerBytes)
        return size;
    const auto length = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4);
    return length > 0 ? juce::jmin ((juce::int64) size, (juce::int64) StateChunk::headerBytes + length + 1) : size;
}
} // namespace

void append (bool bypassed, juce::MemoryBlock& chunk)
{
    if (! bypassed)
        return;
    juce::XmlElement root (tag);
    root.setAttribute (bypassAttribute, 1);
    juce::MemoryBlock privateData;
    StateChunk::write (root, privateData);
    chunk.append (privateData.getData(), privateData.getSize());
}

bool isBypassed (const void* data, int size)
{
    const auto end = endOfProductChunk (data, size);
    const auto rest = size - end;
    if (rest <= 0 || rest > maxBytes)
        return false;
    const auto root = StateChunk::read (static_cast<const char*> (data) + end, (int) rest);
    // Exactly "1": a value that only starts with a digit, overflows or is padded is no
    // bypass this product wrote, and a bypass from it would silence the session.
    return root != nullptr && root->getTagName() == tag && root->getStringAttribute (bypassAttribute) == "1";
}
} // namespace HostPrivateData
