#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// The logged-in user's full name, or the login name when none is set.
inline juce::String fullUserName()
{
    return juce::SystemStats::getFullUserName();
}
} // namespace platform
