/*
 * Reads and writes numbers without the locale: doubles go through std::from_chars and
 * std::to_chars, integers are gathered digit by digit.
 */
#include "framework/core/TextNumber.h"

#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

namespace TextNumber
{
namespace
{
const char* skipBlanks (const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    return p;
}
} // namespace

bool readLeading (const juce::String& text, double& out)
{
    const char* p = skipBlanks (text.toRawUTF8());
    const char* end = p + std::strlen (p);
    // from_chars takes a minus sign but no plus.
    if (*p == '+')
        ++p;

    double value = 0.0;
    const auto result = std::from_chars (p, end, value, std::chars_format::general);
    if (result.ec != std::errc() || ! std::isfinite (value))
        return false;

    out = value;
    return true;
}

int readLeadingInt (const juce::String& text)
{
    const char* p = skipBlanks (text.toRawUTF8());
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    constexpr long long limit = std::numeric_limits<int>::max();
    long long magnitude = 0;
    // Capping at limit + 1 keeps long digit runs from overflowing, yet leaves room for the lowest
    // int: 2147483648 negates exactly, while unsigned it clamps to 2147483647.
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = std::min (magnitude * 10 + (*p - '0'), limit + 1);

    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(), limit, negative ? -magnitude : magnitude);
}

juce::String formatFixed (double value, int decimals)
{
    // The largest double has 309 digits before the point, so with sign and point 89 decimals still
    // fit; beyond the buffer the result is empty.
    char buffer[400];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return {};
    return juce::String (buffer, (size_t) (result.ptr - buffer));
}
} // namespace TextNumber
