#pragma once

#include <string_view>

namespace Utf8Text
{
// Strict UTF-8: no stray or missing continuation bytes, no overlong forms, no
// surrogates, nothing beyond U+10FFFF. JUCE keeps the bytes of a text it is given as
// they stand, and its string functions step past the end of one that is not UTF-8.
bool isValid (std::string_view bytes);
} // namespace Utf8Text
