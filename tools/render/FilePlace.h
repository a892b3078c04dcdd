#pragma once

#include <juce_core/juce_core.h>

// Where names lead, and whether two lead to one file.
namespace FilePlace
{
// Where a write to name lands, links followed, also to a file not made yet
// (platform::writtenPlace); name itself where nothing can land (its folder is missing,
// or its links loop).
juce::File of (const juce::File& name);

// One place once links are followed, as a write to either lands (platform::writtenPlace),
// or one existing file under two names (a hard link, or the same folder mounted twice).
bool same (const juce::File& a, const juce::File& b);
} // namespace FilePlace
