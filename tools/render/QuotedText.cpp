/*
 * Builds a printable copy byte by byte, after one check of the whole text has decided whether
 * bytes beyond ASCII are kept or replaced.
 */
#include "QuotedText.h"

#include <cstdio>
#include <string>

#include "framework/core/Utf8Text.h"

namespace QuotedText
{
namespace
{
juce::String shown (std::string_view text, bool utf8)
{
    std::string shown;
    for (const char c : text)
    {
        // Where char is signed, bytes beyond ASCII are negative and would pass for control
        // characters without this cast.
        const auto byte = (unsigned char) c;
        if (byte < 0x20 || byte == 0x7f)
        {
            char escape[8];
            std::snprintf (escape, sizeof (escape), "\\u%04X", byte);
            shown += escape;
        }
        else
            shown += utf8 || byte < 0x80 ? c : '?';
    }
    return juce::String::fromUTF8 (shown.data(), (int) shown.size());
}

// The bytes of the first count characters: a UTF-8 sequence is never split.
size_t bytesOfCharacters (std::string_view text, int count)
{
    // Continuation bytes (10xxxxxx) do not use up the count: for "éa" and a count of 1 the result
    // is 2, the start of 'a'.
    for (size_t at = 0; at < text.size(); ++at)
        if (((unsigned char) text[at] & 0xc0) != 0x80 && count-- == 0)
            return at;
    return text.size();
}
} // namespace

juce::String readable (std::string_view text) { return shown (text, Utf8Text::isValid (text)); }

juce::String of (std::string_view text)
{
    // Checked before the cut, so a broken byte past it still turns the shown part's non-ASCII
    // bytes into '?'.
    const bool utf8 = Utf8Text::isValid (text);
    const auto kept = bytesOfCharacters (text, mostCharacters);
    if (kept == text.size())
        return "\"" + shown (text, utf8) + "\"";
    return "\"" + shown (text.substr (0, kept), utf8) + "...\" (" + juce::String ((juce::int64) text.size()) + " bytes)";
}

juce::String of (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    return of (std::string_view (bytes, text.getNumBytesAsUTF8()));
}
} // namespace QuotedText
