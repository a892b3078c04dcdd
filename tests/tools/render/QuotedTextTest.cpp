#include <string>

#include <gtest/gtest.h>

#include "tools/render/QuotedText.h"

// What the tool quotes back shows as it stands where it can: '?' for each byte beyond
// ASCII of text that is no UTF-8 (a surrogate's bytes among them, which JUCE passed on),
// and a control character as its escape, so that a NUL cannot cut the quote short, to a
// text that reads as valid, nor a terminal take the rest as commands.
TEST (QuotedText, ShowsTheTextAsItIs)
{
    const struct
    {
        std::string text;
        juce::String shown;
    } cases[] = {
        { "Quality=0.5", "Quality=0.5" },
        { "Input Trim=\xc2\xb5", juce::String::fromUTF8 ("Input Trim=\xc2\xb5") },
        { "Quality=\xed\xa0\x80", "Quality=???" },
        { "Quality=\xc3", "Quality=?" },
        { std::string ("Quality=0\0.5", 12), "Quality=0\\u0000.5" },
        { "a\tb\n\x1b[2J\x7f", "a\\u0009b\\u000A\\u001B[2J\\u007F" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (QuotedText::readable (c.text), c.shown) << c.shown;
        EXPECT_EQ (QuotedText::of (c.text), "\"" + c.shown + "\"") << c.shown;
    }
}

// A value of a megabyte (a name kept in a state) made one message line of a megabyte: it is
// cut after its first characters, never within one, and its size is said.
TEST (QuotedText, CutsALongValueAndSaysItsSize)
{
    const std::string sixtyFour (QuotedText::mostCharacters, 'x');
    const std::string micro = "\xc2\xb5";
    std::string micros;
    for (int i = 0; i < QuotedText::mostCharacters + 1; ++i)
        micros += micro;
    const struct
    {
        const char* name;
        std::string text;
        juce::String quoted;
    } cases[] = {
        { "as long as is shown", sixtyFour, "\"" + juce::String (sixtyFour) + "\"" },
        { "one more", sixtyFour + "y", "\"" + juce::String (sixtyFour) + "...\" (65 bytes)" },
        { "a megabyte", std::string (1000000, 'x'), "\"" + juce::String (sixtyFour) + "...\" (1000000 bytes)" },
        { "two bytes a character", micros,
          "\"" + juce::String::fromUTF8 (micros.data(), (int) micros.size() - 2) + "...\" (130 bytes)" },
        { "escapes count as the character they stand for", std::string (70, '\n'),
          "\"" + juce::String::repeatedString ("\\u000A", 64) + "...\" (70 bytes)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (QuotedText::of (c.text), c.quoted) << c.name;
}
