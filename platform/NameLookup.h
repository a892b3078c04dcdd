#pragma once

#include <functional>

#include <juce_core/juce_core.h>

namespace platform
{
// A host name looked up without holding up the caller: the system's lookup (getaddrinfo)
// cannot be interrupted and may take as long as its resolver likes, so it runs on a thread
// of its own, and the caller stops waiting when time runs out or it gives up. A lookup
// left behind finishes by itself; the process waits for those still running when the
// library unloads.
class NameLookup
{
public:
    // A host name to a numeric address; empty when it cannot be found. May block.
    using Resolver = std::function<juce::String (const juce::String& host)>;

    static juce::String systemResolver (const juce::String& host);

    // The numeric address of host, or empty when the lookup fails, takes longer than
    // timeoutMs or keepGoing (asked every few ms) returns false.
    static juce::String find (const juce::String& host, int timeoutMs, const std::function<bool()>& keepGoing,
                              const Resolver& resolver = systemResolver);
};
} // namespace platform
