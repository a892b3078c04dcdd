#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// The one reader of XML that comes from outside the binary: settings and preset files,
// the host's state chunk, pasted states and share codes, the settings files of an
// imported package, a host's state envelope. The text is parsed by expat alone, which
// neither recurses on nesting nor reads anything the text names; a document type or
// entity declaration ends the parse unread. The tree is built from what expat hands over
// and nothing else, as JUCE's own parser would build it from the same well-formed text
// (save that white space in an attribute value reads as spaces, and line ends as XML
// reads them), and JUCE's parser never sees the text. UTF-8 is the one encoding read.
namespace ExternalXml
{
struct Limits
{
    juce::int64 maxBytes;
    int maxNesting = 64;
    int maxNodes = 100000; // elements, attributes and texts
    // On one element: JUCE adds each attribute by a walk over those before it, so many
    // on one element cost time by their square (100,000 took 10 s).
    int maxAttributes = 1024;
};

enum class Verdict
{
    accepted,
    missing,      // no such file (or not a regular file)
    unreadable,   // a file that could not be read
    tooLarge,     // more bytes, nodes or attributes than the limits allow
    declaration,  // a DOCTYPE, ENTITY or other declaration
    badReference, // an entity other than the predefined five, or an invalid character
    badEncoding,  // bytes that are not UTF-8, or another encoding declared or begun with
    tooDeep,
    notXml        // malformed, or no root element
};

struct Result
{
    std::unique_ptr<juce::XmlElement> root;
    Verdict verdict = Verdict::notXml;
};

// The root element of UTF-8 bytes (a UTF-8 byte-order mark allowed), or null with the
// reason. What expat allocates is held to a small multiple of the text.
Result parse (const void* data, size_t numBytes, const Limits& limits);

// The same for the bytes text holds, as they are: a string made from unchecked bytes
// (the desktop's clipboard) keeps a fault that its characters would hide.
Result parse (const juce::String& text, const Limits& limits);

// Reads a regular file (following links) no larger than limits.maxBytes and parses it.
Result parseFile (const juce::File& file, const Limits& limits);

// True for the verdicts that judge a text rather than the file system.
bool isRefusal (Verdict verdict);

// Why a text was refused, in words for the user ("is not valid XML").
juce::String describe (Verdict verdict);
} // namespace ExternalXml
