#pragma once

#include <juce_core/juce_core.h>

// Where a file written under a name ends up, and whether two names lead to one file.
namespace FilePlace
{
// The file a write to the name reaches: the file a link names, links followed to the
// end, so that a link the user keeps stays a link; the name itself when it is no link.
// Empty when it is a link that leads nowhere.
juce::File written (const juce::File& name);

// Whether two names lead to one file: one name in one folder once links are followed
// (which a file renamed to either would take), or one existing file under two names
// (a hard link, or the same folder mounted twice).
bool same (const juce::File& a, const juce::File& b);
} // namespace FilePlace
