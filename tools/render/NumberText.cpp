/*
 * Turns typed text into a number by two filters, allowed characters first and then the parsed
 * result, and gives nothing when either fails.
 */
#include "NumberText.h"

#include <cmath>
#include <cstdlib>

namespace NumberText
{
std::optional<double> decimal (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789+-.eE"))
        return std::nullopt;
    const auto utf8 = text.toStdString();
    char* end = nullptr;
    const double number = std::strtod (utf8.c_str(), &end);
    // The character filter lets "1-2" and "1e999" through: strtod stops at the '-' of the first,
    // and overflows to infinity on the second.
    if (end != utf8.c_str() + utf8.size() || ! std::isfinite (number))
        return std::nullopt;
    return number;
}

std::optional<int> whole (const juce::String& text, int lowest, int highest)
{
    // Nine digits always fit an int; more are beyond any range the tool takes.
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return std::nullopt;
    const auto number = text.getLargeIntValue();
    if (number < lowest || number > highest)
        return std::nullopt;
    return (int) number;
}
} // namespace NumberText
