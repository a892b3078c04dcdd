#pragma once

#include <optional>

#include <juce_core/juce_core.h>

// Numbers typed on the command line, read only when the whole text is one: JUCE's
// getIntValue and strtod read a number from the front of "1e9", "1.5" or "48k" and
// drop the rest, which would render with a value nobody typed.
namespace NumberText
{
// A decimal number and nothing else, not even spaces (no "inf", "nan" or hexadecimal).
std::optional<double> decimal (const juce::String& text);

// A whole number from lowest to highest written in digits alone.
std::optional<int> whole (const juce::String& text, int lowest, int highest);
} // namespace NumberText
