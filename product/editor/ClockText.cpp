#include "product/editor/ClockText.h"

#include <cmath>
#include <cstdio>

std::optional<double> ClockText::parse (const juce::String& text)
{
    // The sign stands before the hours, so "-0:01:30.000" cannot carry it in a field.
    const auto trimmed = text.trimStart();
    const bool negative = trimmed.startsWithChar ('-');
    int h = 0, m = 0, s = 0, ms = 0;
    if (std::sscanf (trimmed.substring (negative ? 1 : 0).toRawUTF8(), "%d:%d:%d.%d", &h, &m, &s, &ms) != 4 || h < 0)
        return std::nullopt;
    const auto seconds = h * 3600.0 + m * 60.0 + s + ms / 1000.0;
    if (! std::isfinite (seconds))
        return std::nullopt;
    return negative ? -seconds : seconds;
}
