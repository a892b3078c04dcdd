#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include <juce_core/juce_core.h>

// The editors of the process that may receive ticks, from the end of their
// construction to the start of their destruction. Editors are keyed by a generation
// number that is never reused, so a tick posted for an editor that is gone never
// reaches another editor built later at the same address.
class LiveEditorRegistry
{
public:
    class Member
    {
    public:
        virtual ~Member() = default;
        // One frame of work, on the message thread.
        virtual void runTick() = 0;

        // Ticks of this member running on the message thread.
        std::atomic<int> tickBusyCount { 0 };
    };

    static LiveEditorRegistry& instance();

    // Registers member under a new generation number and returns it.
    std::uint64_t add (Member& member);
    void remove (std::uint64_t generation);
    bool contains (std::uint64_t generation) const;

    // Runs the tick of the member registered under generation; false when there is
    // none. The lock is held only around the look-ups, never during the tick, and a
    // member that unregistered (or was deleted) inside its own tick is not touched
    // again afterwards.
    bool runTick (std::uint64_t generation);

private:
    juce::CriticalSection lock;
    std::map<std::uint64_t, Member*> members;
    std::uint64_t nextGeneration = 1;
};
