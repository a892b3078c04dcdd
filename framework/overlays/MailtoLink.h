#pragma once

#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

// Addresses for the mail client and the browser.
namespace MailtoLink
{
// The UTF-8 bytes of text with letters, digits and "_-.~()" kept and every other byte
// written as "%" and two upper-case hexadecimal digits (a space is "%20").
juce::String percentEncode (const juce::String& text);

// "mailto:" + recipient + "?" + name=value pairs joined by "&", each value encoded.
juce::String build (const juce::String& recipient, const std::vector<std::pair<juce::String, juce::String>>& query);
} // namespace MailtoLink
