/*
 * Tests the commands behind the toolbar: undo and redo, stepping through presets, and switching
 * and copying between the A and B states. The commands work on the controller of a TestProcessor,
 * so the tests read the outcome from the parameters, from the manager's slots and states, and from
 * the top of the history. Most commands add a history entry that undo can take back; one that does
 * nothing, or that runs with history off, must leave the top where it was.
 */
#include <gtest/gtest.h>

#include "framework/core/TestProcessor.h"
#include "framework/editor/ToolbarCommands.h"

using namespace testprocessor;

namespace
{
class ToolbarCommandsTest : public testing::Test
{
protected:
    TestProcessor processor;
    ToolbarCommands commands { processor };
    ParamManager& manager = processor.controller.getManager();
    HistoryRing& history = processor.controller.getHistory();

    double value (int index) { return processor.parameter (index).getValue(); }
    void setPlain (int index, double plain)
    {
        // The processor takes a normalised value, so the plain one is converted first. Edits made
        // this way reach the history, which the undo tests rely on.
        processor.setParameterValue (index, processor.parameter (index).valueToNormalised (plain));
    }
};
} // namespace

TEST_F (ToolbarCommandsTest, UndoRestoresAndRedoReappliesWithTheirCounterparts)
{
    // Edits within 49 ms of each other make one entry.
    setPlain (gain, 6.0);
    setPlain (cutoff, 5000.0);
    const auto undoText = processor.controller.describeUndo();

    commands.undo();
    // Both edits were made close together, so this single undo has to bring back cutoff and gain
    // alike.
    EXPECT_NEAR (value (cutoff), 1000.0, 0.5);
    EXPECT_NEAR (value (gain), 0.0, 1.0e-6);
    EXPECT_TRUE (processor.controller.canRedo());

    commands.redo();
    EXPECT_NEAR (value (cutoff), 5000.0, 0.5);
    EXPECT_NEAR (value (gain), 6.0, 1.0e-4);
    EXPECT_FALSE (processor.controller.canRedo());
    EXPECT_EQ (processor.controller.describeUndo(), undoText); // the entry describes the change again

    // Nothing to redo, then nothing left to undo: both are silent.
    commands.redo();
    commands.undo();
    // Read when the one entry is already undone; a further undo must leave it there.
    const int top = history.getTop();
    commands.undo();
    EXPECT_EQ (history.getTop(), top);
    EXPECT_NEAR (value (gain), 0.0, 1.0e-6);
}

TEST_F (ToolbarCommandsTest, PresetStepsSkipUnusedUserSlotsAndNeverWrap)
{
    // Slots: 0, 1 factory; 2, 3 user.
    struct Case { int start; bool slot2Used, slot3Used; int direction; int expected; };
    // An expected slot of -1 means that no step is possible. From slot 1 upwards with slot 2
    // unused and slot 3 used, the step passes over 2 and lands on 3; from 3 downwards it passes 2
    // again and lands on 1. The factory slots need no stored flag. At either end, as from 0
    // downwards, the step fails.
    const Case cases[] = {
        { 0, false, false, 1, 1 },  { 1, false, false, 1, -1 }, { 1, false, true, 1, 3 }, { 1, true, true, 1, 2 },
        { 3, false, true, -1, 1 },  { 0, true, true, -1, -1 },  { 3, true, true, 1, -1 },
    };

    for (const auto& c : cases)
    {
        // Each case has its own processor, so slots and history entries of an earlier case cannot
        // affect it.
        TestProcessor p;
        ToolbarCommands steps (p);
        auto& m = p.controller.getManager();
        m.slots[2].stored = c.slot2Used;
        m.slots[3].stored = c.slot3Used;
        m.setCurrentSlot (c.start);
        auto& ring = p.controller.getHistory();
        const int top = ring.getTop();

        const bool stepped = steps.stepPreset (c.direction);

        EXPECT_EQ (stepped, c.expected >= 0) << c.start << " " << c.direction;
        EXPECT_EQ (m.currentSlot, stepped ? c.expected : c.start);
        EXPECT_EQ (ring.getTop(), stepped ? top + 1 : top); // a failed step leaves no entry
    }
}

TEST_F (ToolbarCommandsTest, PresetStepAppliesTheSlotAndUndoReturns)
{
    // Differs from the tone of 5.0 in slot 0, so the step and its undo both show in the value.
    manager.slots[1].values[(size_t) tone] = 8.0;
    commands.stepPreset (1);
    EXPECT_EQ (manager.currentSlot, 1);
    EXPECT_NEAR (value (tone), 8.0, 1.0e-6);

    commands.undo();
    EXPECT_EQ (manager.currentSlot, 0);
    EXPECT_NEAR (value (tone), 5.0, 1.0e-6);
}

TEST_F (ToolbarCommandsTest, AbSwitchLoadsTheOtherStateAndBack)
{
    // Unlinks the two states and gives B a tone other than A's 5.0, so a switch is visible in the
    // parameter.
    manager.abLinked = false;
    manager.stateB.values[(size_t) tone] = 2.0;

    commands.switchAb();
    EXPECT_TRUE (manager.bActive);
    EXPECT_NEAR (value (tone), 2.0, 1.0e-6);

    // Edits B while it is active. The switch must write this 3.0 into stateB before it loads A's
    // 5.0, or the edit would be lost.
    setPlain (tone, 3.0);
    commands.switchAb();
    EXPECT_FALSE (manager.bActive);
    EXPECT_NEAR (value (tone), 5.0, 1.0e-6);
    EXPECT_NEAR (manager.stateB.values[(size_t) tone], 3.0, 1.0e-6); // the outgoing state kept its edit

    // Undoing the switch makes B active again, with its edited tone and not the 2.0 it began with.
    commands.undo();
    EXPECT_TRUE (manager.bActive);
    EXPECT_NEAR (value (tone), 3.0, 1.0e-6);
}

TEST_F (ToolbarCommandsTest, AbCopyChangesParametersOnlyWhenItsTargetIsActive)
{
    setPlain (tone, 7.0);
    commands.copyAb (true); // A > B while A is active: values stay
    EXPECT_NEAR (value (tone), 7.0, 1.0e-6);
    EXPECT_NEAR (manager.stateB.values[(size_t) tone], 7.0, 1.0e-6);
    EXPECT_FALSE (manager.abLinked);
    EXPECT_TRUE (processor.controller.abStatesEqual);

    commands.switchAb();
    // Sets B apart from A, which still holds 7.0, so the copy has something to overwrite.
    setPlain (tone, 1.0);
    commands.copyAb (true); // A > B while B is active: the parameters become A
    EXPECT_NEAR (value (tone), 7.0, 1.0e-6);

    commands.undo(); // the copy comes back off
    EXPECT_NEAR (value (tone), 1.0, 1.0e-6);
}

TEST_F (ToolbarCommandsTest, HistoryOffStillSwitchesAndCopiesWithoutEntries)
{
    processor.controller.historyEnabled = false;
    const int top = history.getTop();
    manager.abLinked = false;
    manager.stateB.values[(size_t) tone] = 9.0;

    commands.switchAb();
    // Copies the other way, B > A, while B is active: A takes the 9.0 that the switch loaded, and
    // the history top stays put.
    commands.copyAb (false);
    EXPECT_TRUE (manager.bActive);
    EXPECT_NEAR (manager.stateA.values[(size_t) tone], 9.0, 1.0e-6);
    EXPECT_EQ (history.getTop(), top);
}
