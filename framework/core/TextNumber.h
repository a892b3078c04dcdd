#pragma once

#include <juce_core/juce_core.h>

// Number reading and writing for parameter texts and settings files. Both are
// independent of the process locale, so a host that sets a decimal comma cannot
// change what is written or read.
namespace TextNumber
{
// Reads the number at the start of text the way scanf's "%lf" does (leading blanks
// skipped, anything after the number ignored). Non-finite results ("nan", "inf",
// "1e400") are refused. Returns false and leaves out alone when no number is read.
bool readLeading (const juce::String& text, double& out);

// The leading integer of text as atoi reads it (0 when there is none), saturated
// to the int range instead of overflowing.
int readLeadingInt (const juce::String& text);

// printf's "%.*f".
juce::String formatFixed (double value, int decimals);
} // namespace TextNumber
