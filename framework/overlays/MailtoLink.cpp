/*
 * Assembles mailto addresses from a recipient and query pairs. Only the values are encoded; the
 * recipient and the names go in as given, so callers must pass them ready for an address.
 */
#include "framework/overlays/MailtoLink.h"

juce::String MailtoLink::percentEncode (const juce::String& text)
{
    static const juce::String kept ("_-.~()");
    juce::String encoded;

    for (const auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // Without the unsigned cast, a byte such as 0xC3 could turn negative and print as eight
        // digits; with it, "é" becomes "%C3%A9".
        const auto byte = (unsigned char) *p;

        if (juce::CharacterFunctions::isLetterOrDigit ((char) byte) && byte < 0x80)
            encoded << (char) byte;
        else if (kept.containsChar ((juce::juce_wchar) byte))
            encoded << (char) byte;
        else
            encoded << "%" << juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
    }

    return encoded;
}

juce::String MailtoLink::build (const juce::String& recipient,
                                const std::vector<std::pair<juce::String, juce::String>>& query)
{
    juce::StringArray pairs;

    for (const auto& [name, value] : query)
        pairs.add (name + "=" + percentEncode (value));

    return "mailto:" + recipient + (pairs.isEmpty() ? juce::String() : "?" + pairs.joinIntoString ("&"));
}
