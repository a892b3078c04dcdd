#include "framework/core/ExternalXml.h"

#include <string_view>

#include "platform/RegularFileReader.h"

namespace ExternalXml
{
namespace
{
bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The parser's name characters, every byte of a multi-byte character included: where
// the parser ends a name sooner it then fails, so accepting more here is harmless.
bool isNameByte (char c)
{
    const auto b = (unsigned char) c;
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '-'
           || b == ':' || b == '.' || b >= 0x80;
}

int digitValue (char c, int base)
{
    const int value = c >= '0' && c <= '9' ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
    return value < base ? value : -1;
}

bool isXmlCharacter (std::uint64_t code)
{
    return code >= 1 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
}

// One pass over the UTF-8 text that visits each byte a bounded number of times.
class Scan
{
public:
    Scan (std::string_view textToScan, const Limits& limitsToUse) : text (textToScan), limits (limitsToUse) {}

    Verdict run()
    {
        if ((juce::int64) text.size() > limits.maxBytes)
            return Verdict::tooLarge;
        while (at < text.size())
        {
            auto verdict = Verdict::accepted;
            if (text[at] == '<')
                verdict = markup();
            else if (text[at] == '&')
                verdict = reference();
            else
                ++at;
            if (verdict != Verdict::accepted)
                return verdict;
            // The parser reads the root element and ignores what follows it.
            if (rootSeen && depth == 0)
                return Verdict::accepted;
        }
        return Verdict::notXml;
    }

private:
    std::string_view text;
    const Limits& limits;
    size_t at = 0;
    int depth = 0, nodes = 0;
    bool rootSeen = false;

    bool startsWith (std::string_view prefix) const { return text.compare (at, prefix.size(), prefix) == 0; }

    // prefix in lower case; the parser matches entity names ignoring case.
    bool startsWithIgnoringCase (std::string_view prefix) const
    {
        if (text.size() - at < prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
        {
            const char c = text[at + i];
            if ((c >= 'A' && c <= 'Z' ? (char) (c + 32) : c) != prefix[i])
                return false;
        }
        return true;
    }
    bool more() const { return at < text.size(); }

    Verdict skipPast (std::string_view terminator)
    {
        const auto found = text.find (terminator, at);
        if (found == std::string_view::npos)
            return Verdict::notXml;
        at = found + terminator.size();
        return Verdict::accepted;
    }

    bool skipSpaces()
    {
        const auto start = at;
        while (more() && isSpace (text[at]))
            ++at;
        return at != start;
    }

    bool skipName()
    {
        const auto start = at;
        while (more() && isNameByte (text[at]))
            ++at;
        return at != start;
    }

    Verdict addNode() { return ++nodes > limits.maxNodes ? Verdict::tooLarge : Verdict::accepted; }

    Verdict markup()
    {
        if (startsWith ("<!--"))
            return skipPast ("-->");
        if (startsWith ("<![CDATA["))
            return addNode() == Verdict::accepted ? skipPast ("]]>") : Verdict::tooLarge;
        if (startsWith ("<!"))
            return Verdict::declaration;
        if (startsWith ("<?"))
            return skipPast ("?>");
        if (startsWith ("</"))
        {
            if (depth == 0)
                return Verdict::notXml;
            --depth;
            return skipPast (">");
        }
        return element();
    }

    // A start tag: name, then quoted attributes each after a space, then "/>" or ">".
    Verdict element()
    {
        ++at;
        if (! skipName())
            return Verdict::notXml;
        if (depth + 1 > limits.maxNesting)
            return Verdict::tooDeep;
        rootSeen = true;
        if (addNode() != Verdict::accepted)
            return Verdict::tooLarge;
        for (;;)
        {
            const bool spaced = skipSpaces();
            if (startsWith ("/>"))
            {
                at += 2;
                return Verdict::accepted;
            }
            if (startsWith (">"))
            {
                ++at;
                ++depth;
                return Verdict::accepted;
            }
            if (! spaced || ! skipName())
                return Verdict::notXml;
            skipSpaces();
            if (! startsWith ("="))
                return Verdict::notXml;
            ++at;
            skipSpaces();
            if (const auto quoted = quotedValue(); quoted != Verdict::accepted)
                return quoted;
            if (addNode() != Verdict::accepted)
                return Verdict::tooLarge;
        }
    }

    Verdict quotedValue()
    {
        if (! more() || (text[at] != '"' && text[at] != '\''))
            return Verdict::notXml;
        const char quote = text[at++];
        while (more() && text[at] != quote)
        {
            if (text[at] == '<')
                return Verdict::notXml;
            if (text[at] != '&')
                ++at;
            else if (const auto verdict = reference(); verdict != Verdict::accepted)
                return verdict;
        }
        if (! more())
            return Verdict::notXml;
        ++at;
        return Verdict::accepted;
    }

    // "&" and one of the five predefined names or a character number, then ";".
    Verdict reference()
    {
        ++at;
        for (std::string_view name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (startsWithIgnoringCase (name))
            {
                at += name.size();
                return Verdict::accepted;
            }
        }
        if (! startsWith ("#"))
            return Verdict::badReference;
        ++at;
        const bool hex = startsWith ("x") || startsWith ("X");
        at += hex ? 1 : 0;
        const int base = hex ? 16 : 10, maxDigits = hex ? 8 : 12;
        std::uint64_t code = 0;
        int digits = 0;
        for (; more() && digits < maxDigits && digitValue (text[at], base) >= 0; ++at, ++digits)
            code = code * (std::uint64_t) base + (std::uint64_t) digitValue (text[at], base);
        if (digits == 0 || ! startsWith (";") || ! isXmlCharacter (code))
            return Verdict::badReference;
        ++at;
        return Verdict::accepted;
    }
};
} // namespace

Verdict check (const juce::String& text, const Limits& limits)
{
    const auto* bytes = text.toRawUTF8();
    return Scan ({ bytes, text.getNumBytesAsUTF8() }, limits).run();
}

Result parse (const juce::String& text, const Limits& limits)
{
    Result result;
    result.verdict = check (text, limits);
    if (result.verdict != Verdict::accepted)
        return result;
    result.root = juce::parseXML (text);
    if (result.root == nullptr)
        result.verdict = Verdict::notXml;
    return result;
}

Result parseFile (const juce::File& file, const Limits& limits)
{
    using Outcome = platform::RegularFileRead::Outcome;
    const auto read = platform::readRegularFile (file, limits.maxBytes);
    switch (read.outcome)
    {
        case Outcome::notRegular: return { nullptr, Verdict::missing };
        case Outcome::unreadable: return { nullptr, Verdict::unreadable };
        case Outcome::tooLarge: return { nullptr, Verdict::tooLarge };
        case Outcome::read: break;
    }
    // As File::loadFileAsString reads it: byte-order marks and UTF-16 understood.
    return parse (juce::String::createStringFromData (read.bytes.getData(), (int) read.bytes.getSize()), limits);
}

bool isRefusal (Verdict verdict)
{
    return verdict != Verdict::accepted && verdict != Verdict::missing && verdict != Verdict::unreadable;
}

juce::String describe (Verdict verdict)
{
    switch (verdict)
    {
        case Verdict::accepted: return "was read";
        case Verdict::missing: return "does not exist";
        case Verdict::unreadable: return "cannot be read";
        case Verdict::tooLarge: return "is too large";
        case Verdict::declaration: return "contains a document type or entity declaration";
        case Verdict::badReference: return "refers to an unknown entity or an invalid character";
        case Verdict::tooDeep: return "is nested too deeply";
        case Verdict::notXml: break;
    }
    return "is not valid XML";
}
} // namespace ExternalXml
