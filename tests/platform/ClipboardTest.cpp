/*
 * Checks through the platform::Clipboard interface that the fake returns text unchanged, with its
 * quotes, CRLF and non-ASCII characters, and that copying empty text clears it.
 */
#include <gtest/gtest.h>

#include "support/FakeClipboard.h"

TEST (Clipboard, FakeKeepsTheLastCopiedTextExactly)
{
    testsupport::FakeClipboard fake;
    platform::Clipboard& clipboard = fake;
    EXPECT_TRUE (clipboard.getText().isEmpty());

    const auto text = juce::String (juce::CharPointer_UTF8 ("<state name=\"A\u00e9\">\r\n12.5 \xce\xbcm</state>"));
    clipboard.copyText (text);
    clipboard.copyText (text);
    EXPECT_EQ (clipboard.getText(), text);

    clipboard.copyText ({});
    EXPECT_TRUE (clipboard.getText().isEmpty());
}
