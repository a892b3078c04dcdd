/*
 * Sends the editor its action messages, either straight to actionListenerCallback or by clicking a
 * dialog's button, and checks what they leave in the settings file, the processor, the preset
 * slots and the undo history. A message carries only a name, so its input comes from the panel or
 * dialog shown at that moment: the tests show one, set its fields and then send the message.
 * Results are read back from the file as well as from memory, because most messages have to change
 * both.
 */
#include "EditorFixture.h"

#include "FakeSettingsPanel.h"
#include "framework/core/LocalDataFile.h"
#include "framework/overlays/AddUserPresetOverlay.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/LocalDataTestSupport.h"
#include "framework/overlays/OverlayTestSupport.h"
#include "framework/overlays/OverwriteDefaultPresetOverlay.h"
#include "support/FakeDesktop.h"

namespace
{
class ActionHubTest : public EditorFixture
{
protected:
    // The reference is taken before ownership moves to the editor, so a test can go on changing
    // the panel while it is shown. It is valid only as long as the editor keeps that panel.
    FakeSettingsPanel& showPanel()
    {
        auto panel = std::make_unique<FakeSettingsPanel>();
        auto& shown = *panel;
        editor->showOverlayInDialog (std::move (panel));
        return shown;
    }

    // The maker-wide settings as another process would read them from the file.
    int globalInFile (int index)
    {
        // A new list is loaded each time, so a value that the editor changed only in memory is not
        // seen here.
        GlobalParamList fresh (testproduct::info());
        fresh.load (fresh.getFileName());
        return fresh.getParameter (index).getIntValue();
    }

    Parameter& tone() { return processor.controller.getManager().getParameter (testprocessor::tone); }
    // Takes v in the parameter's own units and converts it, because setParameterValue expects the
    // normalised value.
    void setTone (double v) { processor.setParameterValue (testprocessor::tone, tone().valueToNormalised (v)); }
    // A tone value goes through its normalised form and back, so the tests compare it within this
    // tolerance.
    static constexpr double eps = 1e-5;

    // Built after the base fixture, whose processor it refers to, and destroyed before it.
    std::unique_ptr<RecordingEditor> editor = makeEditor();
};
} // namespace

TEST_F (ActionHubTest, SettingsMessagesWriteWhatThePanelShows)
{
    using G = GlobalParamList;
    auto& panel = showPanel();
    // One message, with the panel fields to set before it is sent and the check to run after it.
    struct Case
    {
        const char* message;
        std::function<void (FakeSettingsPanel&)> set;
        std::function<void()> check;
    };
    // The cases share one panel and run in order, so each starts from the fields the earlier ones
    // left. Switching a setting on and then off shows that both values get written. When scale125
    // is set, scale150 is still true from the case before, so 1.25 is expected with both set; with
    // neither set the scale is 1.00. A sensitivity of 57.9 is stored as 57, its fraction dropped.
    const std::vector<Case> cases {
        { "changeSettings_sliderMode", [] (auto& p) { p.firstSliderMode = true; },
          [&] { EXPECT_EQ (globalInFile (G::sliderMode), 1); } },
        { "changeSettings_sliderMode", [] (auto& p) { p.firstSliderMode = false; },
          [&] { EXPECT_EQ (globalInFile (G::sliderMode), 0); } },
        { "changeSettings_mouseSensitivity", [] (auto& p) { p.sensitivity = 57.9; },
          [&] { EXPECT_EQ (globalInFile (G::mouseSensitivity), 57); } },
        { "changeSettings_checkForUpdate", [] (auto& p) { p.checkForUpdate = true; },
          [&] {
              // The panel's one field writes both settings, and the next case clears both again.
              EXPECT_EQ (globalInFile (G::checkForUpdate), 1);
              EXPECT_EQ (globalInFile (G::showUpdateNotifications), 1);
          } },
        { "changeSettings_checkForUpdate", [] (auto& p) { p.checkForUpdate = false; },
          [&] {
              EXPECT_EQ (globalInFile (G::checkForUpdate), 0);
              EXPECT_EQ (globalInFile (G::showUpdateNotifications), 0);
          } },
        { "changeSettings_sliderIncrementMode", [] (auto& p) { p.firstIncrement = false; },
          [&] {
              // The stored mode runs opposite to the field: false is written as 1, and true as 0
              // in the next case.
              EXPECT_EQ (readSetting ("sliderIncrement", "mode"), "1");
              EXPECT_TRUE (editor->sliderSettingsPending);
          } },
        { "changeSettings_sliderIncrementMode", [] (auto& p) { p.firstIncrement = true; },
          [&] { EXPECT_EQ (readSetting ("sliderIncrement", "mode"), "0"); } },
        { "changeSettings_useHighestQualityRendering", [] (auto& p) { p.highestQuality = true; },
          [&] {
              // The processor's flag must change along with the file, so that the choice holds
              // without a reload.
              EXPECT_TRUE (processor.alwaysHighestQuality);
              EXPECT_EQ (readSetting ("rendering", "always_highest_quality"), "yes");
          } },
        { "changeSettings_useHighestQualityRendering", [] (auto& p) { p.highestQuality = false; },
          [&] { EXPECT_EQ (readSetting ("rendering", "always_highest_quality"), "no"); } },
        { "changeSettings_scale", [] (auto& p) { p.scale150 = true; },
          [&] { EXPECT_EQ (readSetting ("ui_scale", "scale"), "1.50"); } },
        { "changeSettings_scale", [] (auto& p) { p.scale125 = true; },
          [&] { EXPECT_EQ (readSetting ("ui_scale", "scale"), "1.25"); } },
        { "changeSettings_scale", [] (auto& p) { p.scale125 = p.scale150 = false; },
          [&] { EXPECT_EQ (readSetting ("ui_scale", "scale"), "1.00"); } },
        { "changeSettings_framerate", [] (auto& p) { p.frameRate = 2; }, [&] { EXPECT_EQ (editor->getTickInterval(), 200); } },
        { "changeSettings_framerate", [] (auto& p) { p.frameRate = 250; }, [&] { EXPECT_EQ (editor->getTickInterval(), 10); } },
        { "changeSettings_framerate", [] (auto& p) { p.frameRate = 30; }, [&] { EXPECT_EQ (editor->getTickInterval(), 33); } },
    };

    // The frame rate cases at the end of the table expect whole milliseconds per tick, held within
    // limits: 30 gives 1000 / 30 = 33, while 2 gives 200 instead of 500 and 250 gives 10 instead
    // of 4.
    for (const auto& c : cases)
    {
        // Cleared in each round, so that a flag found set by the check comes from this round's
        // message.
        editor->sliderSettingsPending = false;
        c.set (panel);
        editor->actionListenerCallback (c.message);
        SCOPED_TRACE (c.message);
        c.check();
    }
}

// RecordingEditor overrides both actions, so the messages are only counted and no update check or
// product page is started.
TEST_F (ActionHubTest, TheCheckNowButtonAndTheBannerLink)
{
    editor->actionListenerCallback ("infoOverlay_checkForUpdate");
    EXPECT_EQ (editor->updateChecks.size(), 1u);
    editor->actionListenerCallback ("updateNotificationBanner_download");
    EXPECT_EQ (editor->productPages, 1);
}

TEST_F (ActionHubTest, MessagesNeedingAnotherPanelOrUnknownDoNothing)
{
    const auto settingsFile = juce::File (processor.controller.settingsFile.settingsFilePath);
    const auto before = settingsFile.loadFileAsString();
    // A value set by hand, so that a message which loaded or reset a preset would show in the last
    // check.
    setTone (3.0);

    // No panel or dialog is shown, so the known messages find nothing to read their input from.
    // The last two are a known prefix with an unknown ending and a known message in capitals.
    for (const auto* message : { "changeSettings_sliderIncrementMode", "changeSettings_useHighestQualityRendering",
                                 "addUserPresetOverlay_add", "deleteUserPresetOverlay_delete",
                                 "editInstanceNamerOverlay_rename", "changeSettings_unknown", "CHANGESETTINGS_SCALE" })
        editor->actionListenerCallback (message);

    EXPECT_EQ (settingsFile.loadFileAsString(), before);
    EXPECT_FALSE (processor.alwaysHighestQuality);
    EXPECT_NEAR (tone().getValue(), 3.0, eps);
}

// From slot 1 the user went to a user preset, edited it, and deletes it: back to slot
// 1, none of the edits on the deleted preset left to undo, nothing to redo.
TEST_F (ActionHubTest, DeletingAUserPresetReturnsToTheSlotItWasReachedFrom)
{
    auto& controller = processor.controller;
    auto& manager = controller.getManager();
    controller.selectPreset (1);
    setTone (2.0); // an edit on slot 1 that stays undoable

    auto create = std::make_unique<AddUserPresetOverlay> ("CREATE USER PRESET", &controller);
    // Set directly in place of typing; the add message takes the name from the overlay being
    // shown.
    create->newPresetName = "Lacquer";
    editor->showOverlayInDialog (std::move (create));
    editor->actionListenerCallback ("addUserPresetOverlay_add");
    // Creating a preset also makes its slot the current one, so the slot number is read from
    // there.
    const int user = manager.currentSlot;
    ASSERT_TRUE (manager.isUserSlot (user));

    // Going back to slot 1 and selecting the preset again makes slot 1 the one it was reached
    // from.
    controller.selectPreset (1);
    controller.selectPreset (user);
    setTone (7.0);
    setTone (8.0);
    // Leaves the edit to 8.0 as a redo step, so that the later check of canRedo shows that the
    // deletion removed it.
    controller.undo();
    ASSERT_TRUE (controller.canRedo());

    auto remove = std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET");
    remove->presetSlot = user;
    editor->showOverlayInDialog (std::move (remove));
    editor->actionListenerCallback ("deleteUserPresetOverlay_delete");

    EXPECT_EQ (manager.currentSlot, 1);
    EXPECT_FALSE (manager.slots[(size_t) user].stored);
    EXPECT_FALSE (controller.canRedo());

    // Walks back through all that is left of the history; no step may lead to the deleted slot.
    while (controller.canUndo())
    {
        controller.undo();
        EXPECT_NE (manager.currentSlot, user);
    }
}

TEST_F (ActionHubTest, RevertingTheDefaultCanBeUndoneStoringItCannot)
{
    auto& controller = processor.controller;
    setTone (9.0);

    editor->actionListenerCallback ("overwriteDefaultPresetOverlay_overwrite");
    EXPECT_TRUE (controller.getManager().slots[0].stored);
    EXPECT_NEAR (controller.getManager().slots[0].values[testprocessor::tone], 9.0, eps);
    // Taken after the store and before the revert, so that the revert's own step can be counted
    // and then undone.
    const int top = controller.getHistory().getTop();
    const auto undoText = controller.describeUndo();

    editor->actionListenerCallback ("revertDefaultPresetOverlay_revert");
    // The revert takes tone from the stored 9.0 back to 5.0 and adds exactly one step.
    EXPECT_NEAR (tone().getValue(), 5.0, eps);
    EXPECT_EQ (controller.getHistory().getTop(), top + 1);

    controller.undo();
    EXPECT_NEAR (tone().getValue(), 9.0, eps);
    EXPECT_EQ (controller.describeUndo(), undoText); // the store itself left no step
}

// Another instance took the first free slot in the file after this one loaded its
// presets: the new preset goes to the next slot and the other one's stays.
TEST_F (ActionHubTest, CreatingSearchesTheFileAgainAndKeepsAPresetTakenMeanwhile)
{
    // A second processor in the same process, using the same presets file, plays the other
    // instance.
    testprocessor::TestProcessor other;
    other.controller.selectPreset (1);

    {
        // The manager is used directly here, so both locks are held around it: the controller's
        // first, then the one for the presets file.
        const juce::ScopedLock lock (other.controller.getLock());
        const juce::ScopedLock fileLock (SettingsStore::shared().getPresetFileLock());
        auto& m = other.controller.getManager();
        // Slots count from 0 and the user slots follow the factory ones, so this index is the
        // first user slot.
        m.setCurrentSlot (testprocessor::factorySlots);
        m.currentState().name = "Theirs";
        ASSERT_TRUE (m.writeCurrentPresetToFile (other.controller.settingsFile.settingsFileName));
    }

    auto create = std::make_unique<AddUserPresetOverlay> ("CREATE USER PRESET", &processor.controller);
    create->newPresetName = "Mine";
    editor->showOverlayInDialog (std::move (create));
    editor->actionListenerCallback ("addUserPresetOverlay_add");

    auto& manager = processor.controller.getManager();
    EXPECT_EQ (manager.currentSlot, testprocessor::factorySlots + 1);

    const auto file = juce::File (processor.controller.settingsFile.settingsFilePath).loadFileAsString();
    EXPECT_TRUE (file.contains ("Theirs"));
    EXPECT_TRUE (file.contains ("Mine"));
}

// The presets file cannot be written (its folder is read-only: permissions bind the test
// as root too, under an unprivileged file-system user). Saving a new preset or the
// default state tells the user, keeps the presets as they were and shows the dialog
// again with what was typed; once the folder takes files, the same dialog saves.
TEST_F (ActionHubTest, APresetThatCannotBeSavedIsToldAndItsDialogShownAgain)
{
    testsupport::FakeDesktop desktop;
    editor->desktop = &desktop;
    auto& manager = processor.controller.getManager();
    const juce::File presets (getLocalDataFile (manager.product, processor.controller.settingsFile.settingsFileName));
    // The folder has to exist before it can be made read-only below.
    ASSERT_TRUE (presets.getParentDirectory().createDirectory());
    setTone (7.0);
    const int slotBefore = manager.currentSlot;
    const auto fileBefore = presets.loadFileAsString();

    // Declared outside the block because the same dialog is clicked again once the folder can be
    // written.
    AddUserPresetOverlay* create = nullptr;
    {
        // Both guards last until the end of this block and are released in reverse order, the
        // folder's first.
        const localdatatest::UnprivilegedFileAccess unprivileged (
            juce::File::getSpecialLocation (juce::File::userHomeDirectory).getParentDirectory());
        const localdatatest::ReadOnly readOnly (presets.getParentDirectory());

        auto storeDefault = std::make_unique<OverwriteDefaultPresetOverlay> ("SAVE AS DEFAULT STATE");
        auto* shownDefault = storeDefault.get();
        editor->showOverlayInDialog (std::move (storeDefault));
        // Clicks the real button instead of sending the message, so that the dialog's own closing
        // and reappearing is covered too.
        overlaytest::click (shownDefault->confirmButton);
        EXPECT_TRUE (shownDefault->isShowing());
        EXPECT_FALSE (manager.slots[0].stored);

        auto add = std::make_unique<AddUserPresetOverlay> ("CREATE USER PRESET", &processor.controller);
        create = add.get();
        editor->showOverlayInDialog (std::move (add));
        // Entered in the field, not in newPresetName, because the field's text is what must
        // survive the failed save.
        create->nameEditor.insertTextAtCaret ("Lacquer");
        overlaytest::pump();
        overlaytest::click (create->confirmButton);
        EXPECT_TRUE (create->isShowing());
        EXPECT_EQ (create->nameEditor.getText(), "Lacquer");
        // A successful creation would have moved to the new slot; after a failure the slot and the
        // edited tone both stay.
        EXPECT_EQ (manager.currentSlot, slotBefore);
        EXPECT_NEAR (tone().getValue(), 7.0, eps);
    }
    EXPECT_EQ (presets.loadFileAsString(), fileBefore);
    // One notice for each of the two failed saves; the count is checked again at the end to show
    // that the successful save adds none.
    ASSERT_EQ (desktop.notices.size(), 2u);
    for (const auto& notice : desktop.notices)
    {
        EXPECT_EQ (notice.title, "Preset not saved");
        EXPECT_TRUE (notice.text.contains ("\"" + presets.getFullPathName() + "\" could not be written"));
    }

    // Nothing is typed again: the name kept in the dialog is the one that gets saved.
    overlaytest::click (create->confirmButton);
    EXPECT_FALSE (create->isShowing());
    EXPECT_TRUE (manager.isUserSlot (manager.currentSlot));
    EXPECT_TRUE (presets.loadFileAsString().contains ("Lacquer"));
    EXPECT_EQ (desktop.notices.size(), 2u);
}
