#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The path with every link, "." and ".." resolved; a default File when nothing is
// there or a link loops.
juce::File realPath (const juce::File& path);

// Where a file of path's name in path's folder lies: the folder resolved, the name
// kept, so a link at path itself is not followed (a rename over path replaces the
// link). A default File when the folder cannot be resolved.
juce::File realPlace (const juce::File& path);

// Where writing to path lands: links at path followed, also one to a file not made
// yet, then the folder resolved. A default File when links loop or the folder cannot
// be resolved.
juce::File writtenPlace (const juce::File& path);
} // namespace platform
