#include "framework/core/StateChunk.h"

#include <limits>

#include <juce_audio_processors/juce_audio_processors.h>

#include "framework/core/ExternalXml.h"

namespace StateChunk
{
namespace
{
// The text of the chunk, NUL-terminated so that the checks below stay inside it;
// empty when it is not valid UTF-8 up to its first NUL.
juce::String readText (const char* bytes, int length)
{
    juce::MemoryBlock text (bytes, (size_t) length);
    text.append ("", 1);
    const auto* start = static_cast<const char*> (text.getData());

    if (! juce::CharPointer_UTF8::isValidString (start, length))
        return {};

    return juce::String (juce::CharPointer_UTF8 (start));
}
} // namespace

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

    const auto text = readText (bytes + headerBytes, juce::jmin (size - headerBytes, length));

    // The host hands over the whole block: its size is the chunk's only size limit.
    return ExternalXml::parse (text, { std::numeric_limits<int>::max() }).root;
}
} // namespace StateChunk
