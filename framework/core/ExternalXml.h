#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// The one reader of XML that comes from outside the binary: settings files, the host's
// state chunk, pasted states and share codes, the settings files of an imported
// package. Before JUCE's parser sees a text, one linear pass checks that it is small
// enough, declares nothing (no DOCTYPE, ENTITY or other "<!" declaration: the parser
// expands entities without limit and reads SYSTEM files), refers only to the five
// predefined entities and to valid characters, nests no deeper than the parser's stack
// allows and holds no more nodes than memory should. The pass accepts only tags whose
// attribute values are quoted, so its tag boundaries are the parser's; a text it
// accepts parses exactly as it did before.
namespace ExternalXml
{
struct Limits
{
    juce::int64 maxBytes;
    int maxNesting = 64;
    int maxNodes = 100000; // elements and attributes
};

enum class Verdict
{
    accepted,
    missing,      // no such file (or not a regular file)
    unreadable,   // a file that could not be read
    tooLarge,     // more bytes or nodes than the limits allow
    declaration,  // a DOCTYPE, ENTITY or other declaration
    badReference, // an entity other than the predefined five, or an invalid character
    tooDeep,
    notXml        // malformed, or no root element
};

struct Result
{
    std::unique_ptr<juce::XmlElement> root;
    Verdict verdict = Verdict::notXml;
};

// The verdict of the pass alone, without parsing.
Verdict check (const juce::String& text, const Limits& limits);

// The root element of text, or null with the reason.
Result parse (const juce::String& text, const Limits& limits);

// Reads a regular file (following links) no larger than limits.maxBytes and parses it.
Result parseFile (const juce::File& file, const Limits& limits);

// True for the verdicts that judge a text rather than the file system.
bool isRefusal (Verdict verdict);

// Why a text was refused, in words for the user ("is not valid XML").
juce::String describe (Verdict verdict);
} // namespace ExternalXml
