/*
 * Checks the undo history, a ring of entries with a limited size that overwrites its oldest ones.
 * Push calls add an entry outright, while the record calls may merge an edit into the newest
 * entry, depending on the clock. Undo and redo move through the ring by stepBack and stepForward,
 * which swap the entry passed over for a counterpart that leads the other way. Entries are read
 * with undoEntry or redoEntry before such a step. The last tests remove a deleted preset or
 * strings owner from the middle of the history.
 */
#include <gtest/gtest.h>

#include "framework/core/HistoryRing.h"
#include "support/ManualClock.h"

namespace
{
using Kind = HistoryEntry::Kind;

class HistoryRingTest : public testing::Test
{
protected:
    testsupport::ManualClock clock { 5'000'000'000ull };
    // Declared after the clock, because members are built in this order and destroyed in reverse:
    // the clock is there first and outlives the ring.
    HistoryRing ring { clock };

    // Undoes like the controller does, with an empty counterpart; returns how many
    // steps succeeded.
    int undoAll()
    {
        int steps = 0;
        // Ends because a step back leaves one undo entry fewer and adds none.
        for (; ring.canUndo(); ++steps)
            ring.stepBack (ring.makeEntry (Kind::empty));
        return steps;
    }

    // Counts the undo steps, which lie between bottom and top; redo entries lie beyond top and are
    // left out. Adding n keeps the difference from going negative once the ring has wrapped. With
    // a capacity of 256, a top of 44 and a bottom of 45, it gives (44 - 45 + 256) % 256 = 255.
    int undoCount() const
    {
        const int n = ring.capacity();
        return (ring.getTop() - ring.getBottom() + n) % n;
    }
};
} // namespace

TEST_F (HistoryRingTest, FullRingKeepsTheNewest255Entries)
{
    for (int i = 0; i < 300; ++i)
    {
        // The loop number serves as parameter index, so an entry tells later which push it came
        // from.
        ring.pushParameterChange (i, 0.0f);
        clock.advanceMilliseconds (1500);
    }

    EXPECT_EQ (undoCount(), 255);
    EXPECT_EQ (ring.undoEntry().parameterIndex, 299);

    int oldestLeft = -1;
    int steps = 0;
    while (ring.canUndo())
    {
        // Read before the step, so the value left after the loop is that of the oldest entry.
        oldestLeft = ring.undoEntry().parameterIndex;
        ring.stepBack (ring.makeEntry (Kind::empty));
        ++steps;
    }
    EXPECT_EQ (steps, 255);
    EXPECT_EQ (oldestLeft, 45); // the oldest 45 are gone
    EXPECT_TRUE (ring.canRedo());
}

TEST_F (HistoryRingTest, PushAfterUndoDiscardsTheRedoEntries)
{
    ring.pushPresetChange (1);
    ring.pushPresetChange (2);
    ring.stepBack (ring.makeEntry (Kind::presetSelection));
    ASSERT_TRUE (ring.canRedo());

    ring.pushAbSwitch (true);
    EXPECT_FALSE (ring.canRedo());
    // The redo entries span from top to cursor, so equal positions mean that there are none.
    EXPECT_EQ (ring.getTop(), ring.getCursor());
    EXPECT_EQ (ring.undoEntry().kind, Kind::abSwitch);
}

TEST_F (HistoryRingTest, PopTakesBackExactlyOnePush)
{
    ring.pop(); // empty ring: nothing
    EXPECT_EQ (ring.getTop(), 0);

    ring.pushPresetChange (4);
    ring.pushParameterChange (3, 0.25f);
    // Unlike a step back, pop leaves nothing to redo: the entry is gone and the one before it is
    // the newest again.
    ring.pop();
    EXPECT_EQ (undoCount(), 1);
    EXPECT_EQ (ring.undoEntry().kind, Kind::presetSelection);
    EXPECT_FALSE (ring.canRedo());
}

TEST_F (HistoryRingTest, RedoReplacesTheEntryByItsCounterpart)
{
    ring.pushPresetChange (1);
    // An entry holds the state its own direction leads to. Undoing the change away from preset 1
    // stores 7, the preset to return to by redo, and redoing stores 1 again for the next undo.
    auto counterpart = ring.makeEntry (Kind::presetSelection);
    counterpart.presetIndex = 7;
    ring.stepBack (counterpart);
    ASSERT_TRUE (ring.canRedo());
    EXPECT_EQ (ring.redoEntry().presetIndex, 7);

    auto again = ring.makeEntry (Kind::presetSelection);
    again.presetIndex = 1;
    ring.stepForward (again);
    EXPECT_FALSE (ring.canRedo());
    EXPECT_EQ (ring.undoEntry().presetIndex, 1);
}

// Edits as (parameter, milliseconds after the previous edit, old value) and the
// entries they must leave, newest last.
struct EditCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::tuple<int, std::uint32_t, float>> edits;
    std::vector<Kind> kinds;
};

class HistoryRingMergeTest : public HistoryRingTest, public testing::WithParamInterface<EditCase>
{
};

TEST_P (HistoryRingMergeTest, MergeWindows)
{
    for (const auto& [index, delay, old] : GetParam().edits)
    {
        // The delay passes before the edit is recorded, so the first edit's 0 leaves the clock at
        // its start.
        clock.advanceMilliseconds (delay);
        ring.recordParameterEdit (index, old);
    }

    std::vector<Kind> kinds;
    while (ring.canUndo())
    {
        // Undo yields the newest entry first. Inserting at the front turns that into the order of
        // the expected lists, oldest first.
        kinds.insert (kinds.begin(), ring.undoEntry().kind);
        ring.stepBack (ring.makeEntry (Kind::empty));
    }
    EXPECT_EQ (kinds, GetParam().kinds);
}

// The pairs sit on both sides of each limit. An edit of a parameter already in the newest entry
// joins it up to 999 ms after the last edit, and a parameter new to the entry joins up to 49 ms.
// Merging a second parameter turns the kind from parameterValue into parameterValues, and the same
// two limits then hold for the merged entry.
INSTANTIATE_TEST_SUITE_P (
    Cases, HistoryRingMergeTest,
    testing::Values (
        EditCase { "SameParameter49ms", { { 1, 0, 0 }, { 1, 49, 0 } }, { Kind::parameterValue } },
        EditCase { "SameParameter999ms", { { 1, 0, 0 }, { 1, 999, 0 } }, { Kind::parameterValue } },
        EditCase { "SameParameter1000ms", { { 1, 0, 0 }, { 1, 1000, 0 } }, { Kind::parameterValue, Kind::parameterValue } },
        EditCase { "OtherParameter49ms", { { 1, 0, 0 }, { 2, 49, 0 } }, { Kind::parameterValues } },
        EditCase { "OtherParameter50ms", { { 1, 0, 0 }, { 2, 50, 0 } }, { Kind::parameterValue, Kind::parameterValue } },
        EditCase { "MergedParameter999ms", { { 1, 0, 0 }, { 2, 10, 0 }, { 2, 999, 0 } }, { Kind::parameterValues } },
        EditCase { "MergedParameter1000ms",
                   { { 1, 0, 0 }, { 2, 10, 0 }, { 2, 1000, 0 } },
                   { Kind::parameterValues, Kind::parameterValue } },
        EditCase { "NewParameterAfterMerge50ms",
                   { { 1, 0, 0 }, { 2, 10, 0 }, { 3, 50, 0 } },
                   { Kind::parameterValues, Kind::parameterValue } }),
    [] (const testing::TestParamInfo<EditCase>& c) { return std::string (c.param.name); });

TEST_F (HistoryRingTest, SteadyDragOfOneParameterIsOneEntryHoldingTheFirstValue)
{
    // Eleven edits spread over 5000 ms, yet each follows the last by 500 ms. The window thus runs
    // from the latest edit, not from the first. The entry keeps the old value of step 0, which is
    // where undo must return to.
    for (int step = 0; step <= 10; ++step)
    {
        ring.recordParameterEdit (5, 0.1f * (float) step);
        clock.advanceMilliseconds (500);
    }
    ASSERT_EQ (undoCount(), 1);
    EXPECT_EQ (ring.undoEntry().kind, Kind::parameterValue);
    EXPECT_FLOAT_EQ (ring.undoEntry().oldValue, 0.0f);

    // The loop has already moved the clock 500 ms past its last edit, so this makes the gap 1200
    // ms, beyond the window.
    clock.advanceMilliseconds (1200 - 500);
    // True tells that a new entry was begun; a merged edit gives false.
    EXPECT_TRUE (ring.recordParameterEdit (5, 0.9f));
    EXPECT_EQ (undoCount(), 2);
}

TEST_F (HistoryRingTest, MergedEntryKeepsEachParametersFirstValue)
{
    ring.recordParameterEdit (4, 0.4f);
    clock.advanceMilliseconds (20);
    ring.recordParameterEdit (2, 0.2f);
    clock.advanceMilliseconds (20);
    // Parameter 2 is in the entry already, so 0.7 is not stored; the same goes for 0.9 and
    // parameter 4 below. Undo has to restore what was there before the burst.
    ring.recordParameterEdit (2, 0.7f);
    clock.advanceMilliseconds (20);
    ring.recordParameterEdit (4, 0.9f);

    const auto& entry = ring.undoEntry();
    ASSERT_EQ (entry.kind, Kind::parameterValues);
    EXPECT_EQ (entry.oldValues, (std::map<int, float> { { 2, 0.2f }, { 4, 0.4f } }));
    // Merging moves the entry's time on to the latest edit, from which the next window is
    // measured.
    EXPECT_EQ (entry.time, clock.milliseconds());
}

TEST_F (HistoryRingTest, StringStateBurstsMergeWithin49ms)
{
    EXPECT_TRUE (ring.recordStringStates ({ { "markers", "first" } }));
    clock.advanceMilliseconds (49);
    // The known key keeps its first value, while the new key joins with its own, even though that
    // is empty.
    EXPECT_FALSE (ring.recordStringStates ({ { "markers", "second" }, { "project_end_time_sec", "" } }));
    EXPECT_EQ (ring.undoEntry().stringStates,
               (StringStateMap { { "markers", "first" }, { "project_end_time_sec", "" } }));

    clock.advanceMilliseconds (50);
    EXPECT_TRUE (ring.recordStringStates ({ { "markers", "third" } }));
    EXPECT_EQ (undoCount(), 2);
}

TEST_F (HistoryRingTest, ParameterEditDoesNotMergeIntoOtherKinds)
{
    ring.pushPresetChange (3);
    // The clock has not moved since the push, so the kind alone keeps the two apart.
    EXPECT_TRUE (ring.recordParameterEdit (1, 0.5f));
    EXPECT_EQ (undoCount(), 2);
}

TEST_F (HistoryRingTest, ForgettingADeletedPresetDropsItsEditsAndNamesTheSlotToReturnTo)
{
    // Wrap the ring first so bottom is not 0.
    for (int i = 0; i < 300; ++i)
        ring.pushPresetChange (100 + i);
    // Empties the undo side without resetting the positions, so the pushes below start in the
    // middle of the ring.
    undoAll();
    ring.pushParameterChange (2, 0.1f);  // on slot 3
    ring.pushPresetChange (3);           // 3 -> 12
    ring.pushParameterChange (1, 0.5f);  // on slot 12
    ring.pushPresetChange (12);          // 12 -> 9
    ring.pushParameterChange (4, 0.2f);  // on slot 9, dropped
    ring.pushPresetChange (9);           // 9 -> 7, dropped
    ring.pushParameterChange (5, 0.3f);  // on slot 7: made while 9 was not current
    ring.pushPresetChange (7);           // 7 -> 9
    ring.pushParameterChange (6, 0.4f);  // on slot 9, dropped
    ring.pushPresetChange (9);
    ring.stepBack (ring.makeEntry (Kind::presetSelection)); // one redo entry

    // A preset entry names the slot that was left, so the edits in front of it were made on that
    // slot. The last change still in force is 7 -> 9, hence the answer 7.
    EXPECT_EQ (ring.forgetPreset (9), 7);

    // What is left now starts at position 0, and the redo entry is gone.
    EXPECT_EQ (ring.getBottom(), 0);
    EXPECT_EQ (ring.getCursor(), ring.getTop());

    std::vector<std::pair<Kind, int>> left;
    while (ring.canUndo())
    {
        const auto& entry = ring.undoEntry();
        // Keeps the one number that identifies an entry of its kind: the slot for a selection, the
        // parameter index otherwise.
        left.insert (left.begin(), { entry.kind, entry.kind == Kind::presetSelection ? entry.presetIndex : entry.parameterIndex });
        ring.stepBack (ring.makeEntry (Kind::empty));
    }
    // The change that left slot 7 for the deleted one goes with it.
    const std::vector<std::pair<Kind, int>> expected {
        { Kind::parameterValue, 2 }, { Kind::presetSelection, 3 }, { Kind::parameterValue, 1 }, { Kind::presetSelection, 12 },
        { Kind::parameterValue, 5 }
    };
    EXPECT_EQ (left, expected);
}

// Owners 0, 1 and 2 (the disc sides, say); owner 1 goes. Its markers leave the history,
// the preset text recorded with them stays, and owner 2's steps, undo and redo, become
// owner 1's, all in their order.
TEST_F (HistoryRingTest, ForgettingAStringsOwnerDropsItsStringsAndRenumbersTheLaterOnes)
{
    // Wrap the ring first so bottom is not 0.
    for (int i = 0; i < 300; ++i)
        ring.pushPresetChange (i);
    undoAll();
    ring.recordStringStates ({ { "markers", "a" } });
    ring.setStringsOwner (1);
    // Mixes a key that belongs to an owner with one that does not, so that the entry can lose the
    // first and live on with the second.
    ring.pushPresetValues ("P", {}, { { "markers", "b" }, { "colour", "red" } });
    ring.recordStringStates ({ { "markers", "c" } });
    ring.setStringsOwner (2);
    // At the same moment, yet on another owner: a step of its own.
    EXPECT_TRUE (ring.recordStringStates ({ { "markers", "d" } }));
    // Longer than the 49 ms in which strings merge, so e gets a step of its own.
    clock.advanceMilliseconds (100);
    ring.recordStringStates ({ { "markers", "e" } });
    // Undoing e leaves f as a redo entry of owner 2, which has to be renumbered as well.
    auto counterpart = ring.makeEntry (Kind::stringStates);
    counterpart.stringStates = { { "markers", "f" } };
    ring.stepBack (counterpart);

    // The function decides which keys belong to an owner. Markers go from owner 1's entries, and
    // the step that held nothing else disappears, while colour is not matched and stays.
    ring.forgetStringsOwner (1, [] (const juce::String& key) { return key == "markers"; });

    // The current owner was 2 and moves down with the entries, so strings recorded next would
    // still go to the same side.
    EXPECT_EQ (ring.getStringsOwner(), 1);
    // The steps with a, the preset values and d remain; c is gone and e has been undone.
    EXPECT_EQ (undoCount(), 3);
    ASSERT_TRUE (ring.canRedo());
    EXPECT_EQ (ring.redoEntry().stringsOwner, 1);
    EXPECT_EQ (ring.redoEntry().stringStates, (StringStateMap { { "markers", "f" } }));

    // The owner of the string-state steps (-1 for the preset step, which holds no markers now).
    std::vector<std::tuple<Kind, int, StringStateMap>> left;
    while (ring.canUndo())
    {
        const auto& entry = ring.undoEntry();
        const int owner = entry.kind == Kind::stringStates ? entry.stringsOwner : -1;
        left.insert (left.begin(), { entry.kind, owner, entry.stringStates });
        ring.stepBack (ring.makeEntry (Kind::empty));
    }
    const std::vector<std::tuple<Kind, int, StringStateMap>> expected {
        { Kind::stringStates, 0, { { "markers", "a" } } },
        { Kind::presetValues, -1, { { "colour", "red" } } },
        { Kind::stringStates, 1, { { "markers", "d" } } },
    };
    EXPECT_EQ (left, expected);
}
