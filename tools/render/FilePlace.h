#pragma once

#include <juce_core/juce_core.h>

// Whether two names lead to one file.
namespace FilePlace
{
// One place once links are followed, as a write to either lands (platform::writtenPlace),
// or one existing file under two names (a hard link, or the same folder mounted twice).
bool same (const juce::File& a, const juce::File& b);
} // namespace FilePlace
