#pragma once

#include <string>
#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

// Texts that attack an XML reader, and a seeded mutator that turns valid texts into
// hostile ones, for the readers' tests and the parse benchmark.
namespace hostilexml
{
inline juce::String repeatTo (const std::string& head, const std::string& unit, const std::string& tail, size_t bytes)
{
    std::string text = head;
    while (text.size() + unit.size() + tail.size() <= bytes)
        text += unit;
    return juce::String::fromUTF8 ((text + tail).c_str());
}

// One internal entity, referenced until the text is `bytes` long: inside an attribute
// the old parser re-read the whole DTD for every reference.
inline juce::String entityInAttribute (size_t bytes)
{
    return repeatTo ("<!DOCTYPE r [<!ENTITY e \"" + std::string (200, 'x') + "\">]><r a=\"", "&e;", "\"/>", bytes);
}

inline juce::String entityInContent (size_t bytes)
{
    return repeatTo ("<!DOCTYPE r [<!ENTITY e \"" + std::string (200, 'x') + "\">]><r>", "&e;", "</r>", bytes);
}

// Ampersands without a semicolon: the old parser searched to the end for each one.
inline juce::String ampersandFlood (size_t bytes) { return repeatTo ("<r>", "&", "</r>", bytes); }

inline juce::String deepNesting (size_t bytes) { return repeatTo ("<r>", "<a>", "", bytes); }

// An unquoted value ends the tag early for the parser: the nesting after it must count.
inline juce::String unquotedThenDeep (size_t bytes) { return repeatTo ("<r x=y\">", "<a>", "", bytes); }

inline juce::String manyAttributes (size_t bytes) { return repeatTo ("<r", " a=\"\"", "/>", bytes); }

// text in code units of unitBytes (2 for UTF-16, 4 for UTF-32), characters up to U+FFFF.
inline std::string encoded (const juce::String& text, int unitBytes, bool bigEndian, bool byteOrderMark)
{
    std::string out;
    const auto put = [&] (juce::uint32 unit)
    {
        for (int i = 0; i < unitBytes; ++i)
            out += (char) ((unit >> (8 * (bigEndian ? unitBytes - 1 - i : i))) & 0xff);
    };
    if (byteOrderMark)
        put (0xfeff);
    for (auto c = text.getCharPointer(); ! c.isEmpty();)
        put ((juce::uint32) c.getAndAdvance());
    return out;
}

// text in UTF-16 and UTF-32, big- and little-endian, with and without a byte-order mark,
// each named so ("utf16be-without-mark").
inline std::vector<std::pair<std::string, std::string>> inOtherEncodings (const juce::String& text)
{
    std::vector<std::pair<std::string, std::string>> encodings;
    for (const int unitBytes : { 2, 4 })
        for (const bool bigEndian : { true, false })
            for (const bool byteOrderMark : { false, true })
                encodings.emplace_back ("utf" + std::to_string (8 * unitBytes) + (bigEndian ? "be" : "le")
                                            + (byteOrderMark ? "" : "-without-mark"),
                                        encoded (text, unitBytes, bigEndian, byteOrderMark));
    return encodings;
}

// A settings text with a character beyond Latin-1 in a value.
inline juce::String settingsText()
{
    return juce::String (juce::CharPointer_UTF8 ("<Veltmoor><rendering always_highest_quality=\"\xe2\x99\x81\"/></Veltmoor>"));
}

// That text in UTF-16 big-endian without a byte-order mark: the settings file that ended
// every load of the plug-in, and every import of a package that held it.
inline std::string settingsInUtf16() { return encoded (settingsText(), 2, true, false); }

// Fragments spliced into valid texts.
inline const std::vector<std::string>& fragments()
{
    static const std::vector<std::string> spliced {
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>",
        "<!DOCTYPE r SYSTEM \"/etc/passwd\">",
        "<!ENTITY x SYSTEM \"file:///etc/passwd\">",
        "<!doctype r>",
        "&b;&b;&b;",
        "&unknown;",
        "&#0;",
        "&#xD800;",
        "&#x110000;",
        "&#99999999999999;",
        "&",
        "&&&&&&&&",
        "<a><a><a><a><a><a><a><a>",
        "</a></a></a>",
        "<!--",
        "-->",
        "<![CDATA[",
        "]]>",
        "<?",
        "?>",
        "x=y\"",
        "\"",
        "'",
        "<",
        ">",
        "/>",
        "=",
        "\xc3\xa9",
        "\xe2\x80\xa8",
        "<&lt;>",
    };
    return spliced;
}

// Up to four random edits of valid: byte replacements, spliced fragments, deletions,
// a slice repeated up to maxBytes, truncation.
inline juce::String mutate (const juce::String& valid, juce::Random& random, size_t maxBytes)
{
    static const std::string interesting = "<>&;\"'/=!?-[]#x \n\r\tab";
    std::string text = valid.toStdString();
    const auto position = [&] { return (size_t) random.nextInt ((int) text.size() + 1); };
    for (int edits = 1 + random.nextInt (4); edits > 0; --edits)
    {
        switch (random.nextInt (5))
        {
            case 0:
                if (! text.empty())
                    text[position() % text.size()] = interesting[(size_t) random.nextInt ((int) interesting.size())];
                break;
            case 1:
            {
                const auto& fragment = fragments()[(size_t) random.nextInt ((int) fragments().size())];
                text.insert (position(), fragment);
                break;
            }
            case 2:
            {
                const auto from = position();
                text.erase (from, (size_t) random.nextInt (32));
                break;
            }
            case 3:
            {
                const auto from = position();
                const auto slice = text.substr (from, 1 + (size_t) random.nextInt (16));
                std::string repeated;
                while (! slice.empty() && text.size() + repeated.size() + slice.size() <= maxBytes
                       && repeated.size() < maxBytes / 2)
                    repeated += slice;
                text.insert (from, repeated);
                break;
            }
            default: text.resize (position()); break;
        }
    }
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// The deepest nesting of element's tree (element itself counts 1).
inline int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (const auto* child : element.getChildIterator())
        deepest = std::max (deepest, depthOf (*child));
    return deepest + 1;
}
} // namespace hostilexml
