#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// The text carets inside parent; JUCE blinks each on a timer of its own.
inline int countCarets (juce::Component& parent)
{
    int count = 0;
    for (auto* child : parent.getChildren())
        count += (dynamic_cast<juce::CaretComponent*> (child) != nullptr ? 1 : 0) + countCarets (*child);
    return count;
}
} // namespace testsupport
