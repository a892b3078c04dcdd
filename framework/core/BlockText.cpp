#include "framework/core/BlockText.h"

#include <algorithm>

namespace BlockText
{
bool isWellFormed (std::string_view text, std::int64_t maxBytes)
{
    constexpr std::size_t longestSizePrefix = 10;
    const auto dot = text.find ('.');
    if (dot == 0 || dot == std::string_view::npos || dot > longestSizePrefix)
        return false;
    std::int64_t bytes = 0;
    for (const char c : text.substr (0, dot))
    {
        if (c < '0' || c > '9')
            return false;
        bytes = bytes * 10 + (c - '0');
    }
    const auto characters = text.substr (dot + 1);
    constexpr std::string_view alphabet (".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+");
    return bytes <= std::min<std::int64_t> (maxBytes, std::numeric_limits<int>::max()) && (std::int64_t) characters.size() == (bytes * 8 + 5) / 6
           && characters.find_first_not_of (alphabet) == std::string_view::npos;
}
} // namespace BlockText
