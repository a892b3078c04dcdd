#include "framework/core/StateChunk.h"

#include <cstring>

#include <juce_audio_processors/juce_audio_processors.h>

#include "framework/core/ExternalXml.h"

namespace StateChunk
{
void write (const juce::XmlElement& root, juce::MemoryBlock& block)
{
    juce::AudioProcessor::copyXmlToBinary (root, block);
}

std::unique_ptr<juce::XmlElement> read (const void* data, int size)
{
    if (data == nullptr || size <= headerBytes)
        return nullptr;

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (length <= 0)
        return nullptr;

    // As JUCE reads the block: the text ends at the length, the block's end or a NUL.
    const auto* text = bytes + headerBytes;
    const auto textBytes = ::strnlen (text, (size_t) juce::jmin (size - headerBytes, length));
    return ExternalXml::parse (text, textBytes, { maxTextBytes }).root;
}
} // namespace StateChunk
