#include "framework/core/StateChunk.h"

#include <cstring>

#include <juce_audio_processors/juce_audio_processors.h>

#include "framework/core/ExternalXml.h"

namespace StateChunk
{
namespace
{
bool hasChildElements (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            return true;
    return false;
}

// JUCE's one-line writer hands a null line end to the stream for an element written
// after a text (a crash on the next save), and the product's state holds no text
// beside elements: such text is dropped.
void dropTextBesideElements (juce::XmlElement& element)
{
    const bool mixed = hasChildElements (element);
    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (! child->isTextElement())
            dropTextBesideElements (*child);
        else if (mixed)
            element.removeChildElement (child, true);
        child = next;
    }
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

    // As JUCE reads the block: the text ends at the length, the block's end or a NUL. One
    // beyond the cap by both sizes is refused before a byte of it is read.
    const auto held = juce::jmin (size - headerBytes, length);
    if (held > maxTextBytes)
        return nullptr;
    const auto* text = bytes + headerBytes;
    const auto textBytes = ::strnlen (text, (size_t) held);
    auto root = ExternalXml::parse (text, textBytes, { maxTextBytes }).root;
    if (root != nullptr)
        dropTextBesideElements (*root);
    return root;
}
} // namespace StateChunk
