#pragma once

#include <string_view>

#include <juce_core/juce_core.h>

// The one reader of JSON that comes from outside the binary (the user's help override
// file). The text is parsed by nlohmann's parser alone, which keeps its nesting on a
// heap stack rather than recursing and refuses strings that are not UTF-8; the var tree
// is built from its events as JUCE's parser builds it from the same valid text, and
// JUCE's parser never sees the text.
namespace ExternalJson
{
// The object or array that UTF-8 bytes hold (a UTF-8 byte-order mark allowed), or a
// failure that says why; bytes that are only white space give void. Arrays and objects
// nested more than maxNesting deep are refused.
juce::Result parse (std::string_view bytes, int maxNesting, juce::var& result);
} // namespace ExternalJson
