#pragma once

#include <juce_core/juce_core.h>

// Whether a plug-in took a state, from what it gave before and after being given it. A
// plug-in keeps its own state when it refuses one, and its state holds a seed drawn for
// each instance, so a state it takes changes it, unless it was the state it had already.
inline bool stateTaken (const juce::MemoryBlock& before, const juce::MemoryBlock& given, const juce::MemoryBlock& after)
{
    return after != before || before == given;
}
