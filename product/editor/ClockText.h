#pragma once

#include <optional>

#include <juce_core/juce_core.h>

// The editor's clock texts, hours:minutes:seconds.milliseconds ("0:01:05.250").
namespace ClockText
{
// The seconds a clock text stands for, negative after a leading "-"; nothing when it is
// not one (empty, a placeholder, a field missing or not finite).
std::optional<double> parse (const juce::String& text);
} // namespace ClockText
