#include "framework/core/StateChunk.h"

#include <cstring>
#include <vector>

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

// The characters XML 1.0 holds: tab, line feed, carriage return and U+0020 up, without
// the surrogates, U+FFFE and U+FFFF. JUCE's writer writes any other character as a
// character reference, which no XML reader takes (ours refuses the text), so a name
// pasted with a control character made the product's own state unreadable to it.
bool isXmlCharacter (juce::juce_wchar c)
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c < 0xd800) || (c >= 0xe000 && c < 0xfffe)
           || (c >= 0x10000 && c <= 0x10ffff);
}

// On the UTF-8 bytes, as most values are long runs of base 64: a byte below U+0020 or
// the lead byte of U+FFFE and U+FFFF, the only characters a juce::String holds that XML
// does not.
bool holdsOnlyXmlCharacters (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    for (size_t i = 0; i < size; ++i)
    {
        const auto b = (unsigned char) bytes[i];
        if (b < 0x20 && b != 0x9 && b != 0xa && b != 0xd)
            return false;
        const bool lastOfThePlane = b == 0xef && i + 2 < size && (unsigned char) bytes[i + 1] == 0xbf
                                    && ((unsigned char) bytes[i + 2] & 0xfe) == 0xbe;
        if (lastOfThePlane)
            return false;
    }
    return true;
}

juce::String withXmlCharactersOnly (const juce::String& text)
{
    juce::String kept;
    kept.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto c = text.getCharPointer(); ! c.isEmpty();)
        if (const auto character = c.getAndAdvance(); isXmlCharacter (character))
            kept += juce::String::charToString (character);
    return kept;
}

// Calls visit for every element of the tree until it returns false.
template <typename Element, typename Visit>
bool everyElement (Element& root, Visit&& visit)
{
    std::vector<Element*> pending { &root };
    while (! pending.empty())
    {
        auto* element = pending.back();
        pending.pop_back();
        if (! visit (*element))
            return false;
        for (auto* child = element->getFirstChildElement(); child != nullptr; child = child->getNextElement())
            pending.push_back (child);
    }
    return true;
}

bool onlyXmlCharacters (const juce::XmlElement& root)
{
    return everyElement (root, [] (const juce::XmlElement& element)
    {
        if (element.isTextElement())
            return holdsOnlyXmlCharacters (element.getText());
        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (! holdsOnlyXmlCharacters (element.getAttributeValue (i)))
                return false;
        return true;
    });
}

void dropOtherCharacters (juce::XmlElement& root)
{
    everyElement (root, [] (juce::XmlElement& element)
    {
        if (element.isTextElement())
            element.setText (withXmlCharactersOnly (element.getText()));
        for (int i = 0; i < element.getNumAttributes(); ++i)
            element.setAttribute (element.getAttributeName (i), withXmlCharactersOnly (element.getAttributeValue (i)));
        return true;
    });
}
} // namespace

juce::String rootTagFor (const juce::String& productName)
{
    return productName.removeCharacters (" ");
}

void write (const juce::XmlElement& root, juce::MemoryBlock& block)
{
    if (onlyXmlCharacters (root))
        return juce::AudioProcessor::copyXmlToBinary (root, block);
    juce::XmlElement readable (root);
    dropOtherCharacters (readable);
    juce::AudioProcessor::copyXmlToBinary (readable, block);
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
