/*
 * Checks the text of mailto links: which bytes of a string get percent-encoded, and how the
 * address and the query pairs are joined.
 */
#include <gtest/gtest.h>

#include "framework/overlays/MailtoLink.h"

TEST (MailtoLinkTest, PercentEncodingKeepsOnlyUnreservedBytes)
{
    const std::pair<juce::String, const char*> cases[] = {
        { "VMR Gravora REF", "VMR%20Gravora%20REF" },
        { "a_b-c.d~e(f)", "a_b-c.d~e(f)" },
        { "<x a=\"1&2\"/>\n", "%3Cx%20a%3D%221%262%22%2F%3E%0A" },
        { "+,?#%", "%2B%2C%3F%23%25" },
        { juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")), "%C3%A9" }, // é as its two UTF-8 bytes
        { "", "" },
    };

    for (const auto& [text, encoded] : cases)
        EXPECT_EQ (MailtoLink::percentEncode (text), encoded) << text;
}

TEST (MailtoLinkTest, QueryPairsInOrder)
{
    EXPECT_EQ (MailtoLink::build ("a@b.example.invalid", { { "subject", "Hi there" }, { "body", "x=1" } }),
               "mailto:a@b.example.invalid?subject=Hi%20there&body=x%3D1");
    // With no pairs the question mark is left out too, so an empty address gives the bare scheme.
    EXPECT_EQ (MailtoLink::build ({}, {}), "mailto:");
}
