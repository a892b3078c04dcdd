#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

// JUCE's base64 form of a memory block, "<bytes>.<characters>" (MemoryBlock::
// toBase64Encoding). JUCE's decoder sizes the block by the number in front before it
// reads a character, so a text from outside is decoded only when that number is the
// one its characters hold.
namespace BlockText
{
// The bytes the number in front announces: 1 to 10 digits, then a "."; -1 without one.
std::int64_t announcedBytes (std::string_view text);

// 1 to 10 digits of at most maxBytes (and INT_MAX) bytes, a ".", then exactly the
// characters that many bytes take, all of JUCE's alphabet.
bool isWellFormed (std::string_view text, std::int64_t maxBytes = std::numeric_limits<int>::max());
} // namespace BlockText
