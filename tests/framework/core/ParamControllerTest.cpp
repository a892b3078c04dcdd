/*
 * Drives a ParamController through edits, gestures, preset selection, renaming, string states and
 * A/B switches, then undoes and redoes them. What the tests check is the resulting live values,
 * the manager's slots and states, and the undo and redo texts. The fixture supplies the
 * controller, its manager and a clock the tests move by hand, because the time between two edits
 * decides whether they share one history entry. The change reasons stay set until a test clears
 * them, so a test that wants the reasons of one step sets them to zero just before it.
 */
#include "ControllerFixture.h"

using namespace testproduct;

namespace
{
using ParamControllerTest = ControllerFixture;
} // namespace

TEST_F (ParamControllerTest, ThreeHundredEditsLeave255Undos)
{
    // Drive cycles through 0, 0.2, 0.4, 0.6 and 0.8, and tone through 0.1 to 0.9 in the same
    // steps. Each edit thus differs from the value its parameter had, which matters because
    // setting an equal value records nothing and would spoil the count.
    for (int i = 0; i < 300; ++i)
        editLater (i % 2 == 0 ? drive : tone, (float) (i % 10) * 0.1f);

    EXPECT_EQ (undoAll(), 255);
    controller.undo(); // the 256th does nothing
    // An undo with nothing left to undo must not cost the redo entries already gathered.
    EXPECT_TRUE (controller.canRedo());
}

TEST_F (ParamControllerTest, UndoAndRedoOfOneEdit)
{
    const float before = normalised (mix);
    editLater (mix, 0.8f);
    EXPECT_TRUE (controller.presetModified);
    EXPECT_FALSE (controller.abStatesEqual);

    // Cleared so that the comparison below sees the undo's reason alone, without the one the edit
    // left.
    controller.changeReasons = 0;
    controller.undo();
    EXPECT_FLOAT_EQ (normalised (mix), before);
    EXPECT_EQ (controller.changeReasons.load(), ParamController::undone);
    EXPECT_FALSE (controller.presetModified); // back at the saved copy
    // An undo marks the parameter as changed just as an edit does, so whoever polls these bits
    // notices the restored value.
    EXPECT_TRUE (parameter (mix).testChangeBits (Parameter::allChanges));

    controller.redo();
    EXPECT_FLOAT_EQ (normalised (mix), 0.8f);
    // The undo's reason was not cleared, so this tests the one bit instead of comparing the whole
    // value.
    EXPECT_TRUE (controller.changeReasons.load() & ParamController::redone);
    EXPECT_FALSE (controller.canRedo());
}

TEST_F (ParamControllerTest, NewEditAfterUndoDropsTheRedoEntry)
{
    editLater (mix, 0.8f);
    controller.undo();
    editLater (tone, 0.2f);
    EXPECT_FALSE (controller.canRedo());
}

TEST_F (ParamControllerTest, TwoParametersWithin49msMergeAndUndoTogether)
{
    // Both old values are kept because the merged entry has to restore the two parameters in a
    // single undo.
    const float driveBefore = normalised (drive), toneBefore = normalised (tone);
    editLater (drive, 0.9f);
    clock.advanceMilliseconds (49);
    controller.setParameterValue (tone, 0.1f);

    // The undo text names the values an undo returns to, not the ones just set: drive went to 0.9
    // normalised, yet the text says 2.0, its value before the edit.
    EXPECT_EQ (controller.describeUndo(), "Change \"Drive\" to 2.0 and \"Tone\" to 5.0");
    controller.undo();
    EXPECT_FLOAT_EQ (normalised (drive), driveBefore);
    EXPECT_FLOAT_EQ (normalised (tone), toneBefore);
    EXPECT_FALSE (controller.canUndo());
}

TEST_F (ParamControllerTest, EditsRecordNothingWhenTheyShould)
{
    struct Case
    {
        const char* name;
        std::function<void (ParamController&)> setUp;
        int index;
    };
    // An index of -1 stands for the case that sets tone to the value it already has; the other
    // cases set their parameter to 1.0 normalised.
    const Case cases[] = {
        { "not recorded flag", [] (ParamController&) {}, bypass },
        { "history disabled", [] (ParamController& c) { c.historyEnabled = false; }, drive },
        { "same value", [] (ParamController&) {}, -1 },
    };

    for (const auto& c : cases)
    {
        // A new controller for each case, so that no entry from an earlier case can answer for
        // this one.
        ParamController fresh (makeManager(), clock);
        c.setUp (fresh);
        const int index = c.index >= 0 ? c.index : tone;
        const float value = c.index >= 0 ? 1.0f : fresh.getManager().getParameter (tone).getNormalisedValue();
        // The result says that the index and value were accepted, not that history was recorded:
        // it is true in all three cases.
        EXPECT_TRUE (fresh.setParameterValue (index, value)) << c.name;
        // History is switched on again before the question, so a false answer means that no entry
        // was made while it was off.
        fresh.historyEnabled = true;
        EXPECT_FALSE (fresh.canUndo()) << c.name;
    }

    // One past the last index and a NaN are both refused, and a refused call must not mark the
    // preset as modified either.
    EXPECT_FALSE (controller.setParameterValue (parameterCount, 0.5f));
    EXPECT_FALSE (controller.setParameterValue (drive, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE (controller.presetModified);
}

TEST_F (ParamControllerTest, GestureRecordsOnceAndDropsAnUnchangedDrag)
{
    // The drag goes to 0.7 and back to where it began. An undo of it would change nothing, so
    // ending the gesture leaves no entry.
    const float start = normalised (drive);
    controller.beginGesture (drive);
    controller.setParameterValue (drive, 0.7f);
    controller.setParameterValue (drive, start);
    controller.endGesture (drive);
    EXPECT_FALSE (controller.canUndo());
    EXPECT_FALSE (controller.isGestureOpen (drive));

    controller.beginGesture (drive);
    for (int step = 1; step <= 5; ++step)
    {
        // Two seconds lie between the steps, far more than the 49 ms within which separate edits
        // merge. It is the open gesture, not the clock, that makes the five steps one entry.
        clock.advanceMilliseconds (2000);
        controller.setParameterValue (drive, 0.1f * (float) step);
    }
    controller.endGesture (drive);
    EXPECT_EQ (undoAll(), 1);
    EXPECT_FLOAT_EQ (normalised (drive), start);
}

TEST_F (ParamControllerTest, GestureOnAnUnrecordedParameterOnlyMarksIt)
{
    // Bypass is not recorded in the history, but its gesture is still tracked as open until it
    // ends.
    controller.beginGesture (bypass);
    EXPECT_FALSE (controller.canUndo());
    EXPECT_TRUE (controller.isGestureOpen (bypass));
    controller.endGesture (bypass);
    EXPECT_FALSE (controller.isGestureOpen (bypass));

    controller.beginGesture (-1); // ignored
    controller.endGesture (parameterCount);
    EXPECT_FALSE (controller.canUndo());
}

TEST_F (ParamControllerTest, SelectPresetCapturesAppliesAndUndoes)
{
    // Slot 3 gets a tone of its own, so that a tone of 8.0 after the selection can only come from
    // that slot.
    manager.slots[3].values[tone] = 8.0;
    editLater (drive, 0.5f);
    controller.changeReasons = 0;

    controller.selectPreset (3);
    EXPECT_EQ (manager.currentSlot, 3);
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 8.0);
    EXPECT_DOUBLE_EQ (manager.slots[0].values[drive], 5.0); // the old slot captured the edit
    EXPECT_TRUE (manager.presetTouched);
    EXPECT_TRUE (controller.changeReasons.load() & ParamController::presetSelected);
    EXPECT_EQ (controller.describeUndo(), "Change the current preset back to \"Default\"");

    // Drive returns as 5.0, the edited value, because leaving slot 0 stored the live values there
    // first. Without that capture the edit would be lost on the way back.
    controller.undo();
    EXPECT_EQ (manager.currentSlot, 0);
    EXPECT_DOUBLE_EQ (parameter (drive).getValue(), 5.0);
    // The text names the slot that the redo goes to, now slot 3, with the same wording as for an
    // undo.
    EXPECT_EQ (controller.describeRedo(), "Change the current preset back to \"PRST003\"");
}

TEST_F (ParamControllerTest, SelectingAnUnknownSlotRecordsButChangesNothing)
{
    // The slot count is one past the last slot. The entry is made although the selection fails,
    // and undoing it leads back to the slot that is still current.
    controller.selectPreset (manager.slotCount());
    EXPECT_EQ (manager.currentSlot, 0);
    EXPECT_TRUE (controller.canUndo());
    controller.undo();
    EXPECT_EQ (manager.currentSlot, 0);
}

TEST_F (ParamControllerTest, RenameRules)
{
    // Names are compared without regard to case: this matches "Default".
    EXPECT_TRUE (controller.presetNameExists ("DEFAULT"));

    // Slot 0 keeps its name until a preset was selected.
    EXPECT_FALSE (controller.renamePreset (0, "Mine"));
    EXPECT_FALSE (controller.canUndo());
    EXPECT_EQ (controller.getPresetName (0), "Default");

    controller.selectPreset (9);
    // Cleared because the refused rename that follows must be seen to leave the flag alone.
    controller.presetModified = false;
    EXPECT_FALSE (controller.renamePreset (9, "USER002")); // its own name: entry popped again
    EXPECT_FALSE (controller.presetModified);
    // The selection is on top of the history again, so the refused rename left no step that would
    // undo nothing.
    EXPECT_EQ (controller.describeUndo(), "Change the current preset back to \"Default\"");

    EXPECT_TRUE (controller.renamePreset (9, "Bright"));
    EXPECT_TRUE (controller.presetModified);
    EXPECT_TRUE (manager.presetListChanged);
    EXPECT_EQ (controller.describeUndo(), "Restore the preset name back to \"USER002\"");
    controller.undo();
    EXPECT_EQ (controller.getPresetName (9), "USER002");

    // Selecting slot 9 above counts as touching the presets, so the rename of slot 0 that was
    // refused earlier now goes through.
    EXPECT_TRUE (controller.renamePreset (0, "Start")); // touched now
    manager.slots[5].name = "";
    EXPECT_EQ (controller.getPresetName (5), "N/A");
    EXPECT_TRUE (controller.presetNameExists ("START"));
    EXPECT_TRUE (controller.presetNameExists ("prst004"));
    // Slot 0 was the one called "Default" and is now "Start", so the old name is free again.
    EXPECT_FALSE (controller.presetNameExists ("Default"));
}

TEST_F (ParamControllerTest, StringStatesRecordOldValuesAndUndo)
{
    controller.changeReasons = 0;
    controller.setStringStates ({ { "markers", "" } }, true); // already so
    EXPECT_EQ (controller.changeReasons.load(), 0u);
    EXPECT_FALSE (controller.canUndo());

    controller.setStringStates ({ { "markers", "0:00:01.000" }, { "project_end_time_sec", "0:03:00.000" } }, true);
    EXPECT_EQ (controller.changeReasons.load(), ParamController::parameterEdited);
    // Both texts were empty before the edit, so undoing it is described as a removal.
    EXPECT_EQ (controller.describeUndo(),
               "Remove \"markers\" parameter value and remove \"project_end_time_sec\" parameter value");

    controller.undo();
    EXPECT_EQ (controller.getStringState ("markers"), "");
    EXPECT_EQ (manager.currentStrings.count ("project_end_time_sec"), 1u); // present, empty
    EXPECT_EQ (controller.getStringState ("project_end_time_sec"), "");

    controller.redo();
    EXPECT_EQ (controller.getStringState ("project_end_time_sec"), "0:03:00.000");

    controller.changeReasons = 0;
    // With false as the second argument the strings change without a history entry and under
    // another reason, while the preset still counts as modified.
    controller.setStringStates ({ { "markers", "x" } }, false);
    EXPECT_EQ (controller.changeReasons.load(), ParamController::stringStatesSet);
    EXPECT_TRUE (controller.presetModified);
    EXPECT_TRUE (controller.describeUndo().startsWith ("Remove \"markers\"")); // nothing recorded
}

TEST_F (ParamControllerTest, WriteStateXmlHoldsLiveValuesWithoutLogical)
{
    // The setter takes a normalised value, so the -6.0 that the text should show is converted
    // first.
    controller.setParameterValue (gain, parameter (gain).valueToNormalised (-6.0));
    controller.setStringStates ({ { "markers", "0:00:02.000" } }, false);
    juce::XmlElement element ("VMRState");
    controller.writeStateXml (element);

    EXPECT_EQ (element.getStringAttribute ("Gain"), "-6.0");
    EXPECT_EQ (element.getStringAttribute ("markers"), "0:00:02.000");
    // Unlike a preset written with its "logical" child, the state element holds attributes alone.
    EXPECT_EQ (element.getNumChildElements(), 0);
}

TEST_F (ParamControllerTest, AbSwitchEntryAndItsCounterpartSwapTheStates)
{
    // As the editor's switch to B records it: the selector before the switch.
    manager.abLinked = false;
    // State B differs from A in a value and a string, so the test can tell which state is live
    // after each switch.
    manager.stateB.values[tone] = 1.0;
    manager.stateB.stringStates["markers"] = "0:00:09.000";
    controller.getHistory().pushAbSwitch (false);
    auto toB = HistoryEntry();
    toB.kind = HistoryEntry::Kind::abSwitch;
    toB.abSelector = true;
    controller.applyHistoryEntry (toB);
    // An edit made while B is active. It lives only in the parameter until the undo captures it
    // into B, which is what lets the redo bring back 1.5 instead of 1.0.
    parameter (tone).setValue (true, 1.5);

    controller.undo(); // back to A; B captures the live 1.5
    EXPECT_FALSE (manager.bActive);
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 5.0);
    EXPECT_DOUBLE_EQ (manager.stateB.values[tone], 1.5);
    EXPECT_EQ (controller.describeRedo(), "Restore A/B back to B");

    controller.redo();
    EXPECT_TRUE (manager.bActive);
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 1.5);
    EXPECT_EQ (controller.getStringState ("markers"), "0:00:09.000");
}

TEST_F (ParamControllerTest, UndoOfALinkedCopyOnlyRelinks)
{
    // The entry says that A and B were linked before the copy. Its values are left as they are,
    // since a linked copy has none to give back, and the live tone of 3.0 must survive.
    auto entry = HistoryEntry();
    entry.kind = HistoryEntry::Kind::copyAToB;
    entry.abLinked = true;
    manager.abLinked = false;
    parameter (tone).setValue (true, 3.0);

    controller.applyHistoryEntry (entry);
    EXPECT_TRUE (manager.abLinked);
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 3.0);
}

TEST_F (ParamControllerTest, UndoOfAnUnlinkedCopyRestoresTheOverwrittenState)
{
    manager.abLinked = false;
    auto entry = HistoryEntry();
    entry.kind = HistoryEntry::Kind::copyAToB;
    // Starts from B's own values and changes tone alone, so the 9.0 found later must have come
    // from this entry.
    entry.values = manager.stateB.values;
    entry.values[tone] = 9.0;
    entry.stringStates = { { "markers", "0:00:04.000" } };

    controller.applyHistoryEntry (entry); // A active: state B takes the values
    EXPECT_DOUBLE_EQ (manager.stateB.values[tone], 9.0);
    EXPECT_TRUE (manager.stateB.modified);
    EXPECT_EQ (manager.stateB.stringStates["markers"], "0:00:04.000");
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 5.0);

    manager.bActive = true; // B active: the parameters take them
    entry.values[tone] = 2.0;
    controller.applyHistoryEntry (entry);
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 2.0);
    EXPECT_EQ (manager.currentStrings["markers"], "0:00:04.000");

    // The entry for the opposite step takes the values stored in state B and stays unlinked, so
    // applying it restores values instead of only relinking.
    const auto counterpart = controller.makeUndoCounterpart (entry);
    EXPECT_FALSE (counterpart.abLinked);
    EXPECT_EQ (counterpart.values, manager.stateB.values);
}

TEST_F (ParamControllerTest, ForgettingADeletedPresetNamesTheSlotItWasReachedFrom)
{
    controller.selectPreset (9);  // records slot 0
    controller.selectPreset (10); // records slot 9
    // The history holds the steps 0 to 9 and 9 to 10. Forgetting slot 10 drops the second and
    // returns 9, the slot it started from.
    EXPECT_EQ (controller.forgetPresetInHistory (10), 9);
    EXPECT_TRUE (controller.historyChanged);
    EXPECT_FALSE (controller.canRedo());

    // Slot 9 is where the editor returns; the step that left 0 for it stays.
    controller.undo();
    EXPECT_EQ (manager.currentSlot, 0);
    EXPECT_FALSE (controller.canUndo());
}
