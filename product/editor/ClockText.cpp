#include "product/editor/ClockText.h"

#include <cmath>
#include <cstdio>

std::optional<double> ClockText::parse (const juce::String& text)
{
    int h = 0, m = 0, s = 0, ms = 0;
    if (std::sscanf (text.toRawUTF8(), "%d:%d:%d.%d", &h, &m, &s, &ms) != 4)
        return std::nullopt;
    const auto seconds = h * 3600.0 + m * 60.0 + s + ms / 1000.0;
    if (! std::isfinite (seconds))
        return std::nullopt;
    return seconds;
}
