/*
 * Checks a size-prefixed base64 text by arithmetic and a character scan, without decoding or
 * allocating.
 */
#include "framework/core/BlockText.h"

#include <algorithm>

namespace BlockText
{
std::int64_t announcedBytes (std::string_view text)
{
    // Ten digits hold INT_MAX, and even 9999999999 cannot overflow the 64-bit sum.
    constexpr std::size_t longestSizePrefix = 10;
    const auto dot = text.find ('.');
    if (dot == 0 || dot == std::string_view::npos || dot > longestSizePrefix)
        return -1;
    std::int64_t bytes = 0;
    for (const char c : text.substr (0, dot))
    {
        if (c < '0' || c > '9')
            return -1;
        bytes = bytes * 10 + (c - '0');
    }
    return bytes;
}

bool isWellFormed (std::string_view text, std::int64_t maxBytes)
{
    const auto bytes = announcedBytes (text);
    if (bytes < 0)
        return false;
    const auto characters = text.substr (text.find ('.') + 1);
    constexpr std::string_view alphabet (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
    // Six bits per character, rounded up: 4 bytes are 32 bits and take 6 characters, while "0."
    // passes with none. Later dots count as data.
    return bytes <= std::min<std::int64_t> (maxBytes, std::numeric_limits<int>::max()) && (std::int64_t) characters.size() == (bytes * 8 + 5) / 6
           && characters.find_first_not_of (alphabet) == std::string_view::npos;
}
} // namespace BlockText
