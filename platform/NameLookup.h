#pragma once

#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

namespace platform
{
// A host name looked up without holding up the caller: the system's asynchronous lookup
// (getaddrinfo_a) runs on the C library's own threads while the caller waits for it in
// short slices, and a lookup still under way when the caller stops waiting is cancelled.
// No thread of ours takes part, so none outlives the call or runs this library's code
// after it unloads.
// A numeric address is answered as it stands, with no lookup.
class NameLookup
{
public:
    // One lookup under way; destroying it gives the lookup up.
    class Pending
    {
    public:
        virtual ~Pending() = default;
        // Waits at most ms for the answer; true once it is in (an address or a failure).
        virtual bool wait (int ms) = 0;
        // The numeric address found; empty when none was.
        virtual juce::String address() const = 0;
    };

    using Starter = std::function<std::unique_ptr<Pending> (const juce::String& host)>;

    static std::unique_ptr<Pending> startSystemLookup (const juce::String& host);

    // The numeric address of host, or empty when the lookup fails, takes longer than
    // timeoutMs or keepGoing (asked every few ms) returns false.
    static juce::String find (const juce::String& host, int timeoutMs, const std::function<bool()>& keepGoing,
                              const Starter& start = startSystemLookup);
};
} // namespace platform
