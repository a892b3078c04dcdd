/*
 * Checks stateTaken against a table of states before, given and after: an unchanged state counts
 * as refused unless it already equalled the one given.
 */
#include <gtest/gtest.h>

#include "tools/render/StateTaken.h"

TEST (StateTaken, OnlyAnUnchangedStateOtherThanTheOneGivenIsRefused)
{
    const juce::MemoryBlock current ("seed=7", 6), saved ("seed=9", 6), damaged ("seed=", 5);
    const struct
    {
        const char* name;
        // References to the blocks above, so one block fills several roles in a row without a
        // copy.
        const juce::MemoryBlock &before, &given, &after;
        bool taken;
    } cases[] = {
        { "taken", current, saved, saved, true },
        { "refused, own state kept", current, damaged, current, false },
        // the seed drawn for this instance is the saved one's
        { "the state it had already", saved, saved, saved, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (stateTaken (c.before, c.given, c.after), c.taken) << c.name;
}
