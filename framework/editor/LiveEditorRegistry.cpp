/*
 * Maps generation numbers to members that their owners add and remove, with one lock around the
 * map. runTick() finds the member and marks it busy under the lock, runs it unlocked, then looks
 * again.
 */
#include "framework/editor/LiveEditorRegistry.h"

LiveEditorRegistry& LiveEditorRegistry::instance()
{
    static LiveEditorRegistry registry;
    return registry;
}

std::uint64_t LiveEditorRegistry::add (Member& member)
{
    const juce::ScopedLock scoped (lock);
    const auto generation = nextGeneration++;
    members[generation] = &member;
    return generation;
}

void LiveEditorRegistry::remove (std::uint64_t generation)
{
    const juce::ScopedLock scoped (lock);
    members.erase (generation);
}

bool LiveEditorRegistry::contains (std::uint64_t generation) const
{
    const juce::ScopedLock scoped (lock);
    return members.count (generation) != 0;
}

bool LiveEditorRegistry::runTick (std::uint64_t generation)
{
    Member* member = nullptr;

    {
        const juce::ScopedLock scoped (lock);
        const auto found = members.find (generation);

        if (found == members.end())
            return false;

        member = found->second;
        ++member->tickBusyCount;
    }

    member->runTick();

    const juce::ScopedLock scoped (lock);
    // Searched again by number, because the member may have been deleted in its tick and the old
    // pointer must not be used.
    const auto found = members.find (generation);

    if (found != members.end())
        --found->second->tickBusyCount;

    return true;
}
