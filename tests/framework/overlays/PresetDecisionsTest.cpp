/*
 * Carries out preset decisions on the controller of ControllerFixture and compares where the
 * result shows: the presets XML file, the manager's slots and the live tone parameter. The helpers
 * parse the file anew on each call, so an expectation sees what is on disk and not what memory
 * holds. The first tests call the PresetDecisions functions directly; the last two send messages
 * through perform, first with bare overlays and then with real dialogs in a host. User slot 8 goes
 * with number 1000 in the file and slot 9 with 1001, while the default preset in slot 0 has number
 * 1.
 */
#include <gtest/gtest.h>

#include "framework/core/ControllerFixture.h"
#include "framework/core/LocalDataFile.h"
#include "framework/overlays/AddUserPresetOverlay.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/OverlayDialogHost.h"
#include "framework/overlays/OverlayMessages.h"
#include "framework/overlays/OverwriteUserPresetOverlay.h"
#include "framework/overlays/PresetDecisions.h"
#include "OverlayTestSupport.h"

using namespace testproduct;
using overlaytest::click;
using overlaytest::pump;
using Presets = std::vector<std::string>;
using Outcome = PresetDecisions::Outcome;

namespace
{
class PresetDecisionsTest : public ControllerFixture
{
protected:
    juce::File file { getLocalDataFile (info(), controller.settingsFile.settingsFileName) };

    // The presets file as "number name", with " deleted" for a deleted one, in document order.
    Presets presetsInFile() const
    {
        Presets found;
        const auto root = juce::parseXML (file);
        // A missing or unparsable file gives a null root; this case, like a root without
        // "presets", ends in an empty list instead of a crash.
        const auto* presets = root != nullptr ? root->getChildByName ("presets") : nullptr;
        if (presets != nullptr)
            for (const auto* preset : presets->getChildIterator())
                found.push_back ((preset->getStringAttribute ("_No_") + " " + preset->getStringAttribute ("_Name_")
                                  + (preset->getBoolAttribute ("_Deleted_") ? " deleted" : ""))
                                     .toStdString());
        return found;
    }

    // Returns the attribute as text, so tests compare with strings such as "7.5"; an unknown
    // number gives an empty string. It needs a file with a "presets" element, so call it only once
    // a preset has been stored.
    juce::String storedTone (int number) const
    {
        const auto root = juce::parseXML (file);
        for (const auto* preset : root->getChildByName ("presets")->getChildIterator())
            if (preset->getIntAttribute ("_No_") == number)
                return preset->getStringAttribute ("Tone");
        return {};
    }

    // Takes the plain value and converts it to the normalised one that setParameterValue expects.
    // The two readers below give plain values again: setTone (7.5) makes liveTone return 7.5.
    void setTone (double value) { controller.setParameterValue (tone, parameter (tone).valueToNormalised (value)); }
    double liveTone() { return parameter (tone).getValue(); }
    double slotTone (int slot) { return manager.slots[(size_t) slot].valueAt (tone); }
};
} // namespace

TEST_F (PresetDecisionsTest, CreatingMovesTheEditsIntoANewUserPresetAndRestoresTheOneTheyCameFrom)
{
    controller.selectPreset (3);
    setTone (7.5);
    // The edit to 7.5 was made on slot 3, whose own value is 5.0. The new preset takes the edit
    // over and slot 3 falls back to 5.0. The spaces around the name are trimmed.
    ASSERT_EQ (PresetDecisions::createUserPreset (controller, "  Warm  "), Outcome::changed);

    EXPECT_EQ (presetsInFile(), Presets { "1000 Warm" });
    EXPECT_EQ (storedTone (1000), "7.5");
    EXPECT_EQ (manager.currentSlot, 8);
    EXPECT_EQ (manager.slots[8].name, "Warm");
    EXPECT_TRUE (manager.slots[8].stored);
    EXPECT_DOUBLE_EQ (liveTone(), 7.5);
    EXPECT_DOUBLE_EQ (slotTone (3), 5.0);
    EXPECT_FALSE (controller.presetModified);
    EXPECT_TRUE (manager.presetListChanged);

    // The next one takes the next free slot; the first stays as stored.
    setTone (1.0);
    ASSERT_EQ (PresetDecisions::createUserPreset (controller, "Cold"), Outcome::changed);
    EXPECT_EQ (presetsInFile(), (Presets { "1000 Warm", "1001 Cold" }));
    EXPECT_EQ (manager.currentSlot, 9);
    EXPECT_DOUBLE_EQ (slotTone (8), 7.5);
}

TEST_F (PresetDecisionsTest, CreatingRefusesEveryNameTheDialogRefusesAndAFullBank)
{
    // The first two names are empty after trimming. The next two match the existing "Default", in
    // another letter case, and "USER001". "a/b" has a character outside the alphabet, and the last
    // name has 33 characters, one too many.
    for (const char* name : { "", "   ", "default", "USER001", "a/b", "Name with more than 32 characters" })
    {
        EXPECT_EQ (PresetDecisions::createUserPreset (controller, name), Outcome::unchanged) << '"' << name << '"';
        EXPECT_FALSE (file.exists()) << '"' << name << '"';
        EXPECT_EQ (manager.currentSlot, 0);
    }

    juce::XmlElement root (info().makerName);
    auto* presets = root.createNewChildElement ("presets");
    // One entry for each user number fills the bank. The entries go straight to disk without
    // passing through the manager, so the refusal must rest on what the file holds.
    for (int number = 1000; number < 1000 + userSlots; ++number)
    {
        auto* preset = presets->createNewChildElement ("preset");
        preset->setAttribute ("_No_", number);
        preset->setAttribute ("_Name_", "Stored " + juce::String (number));
    }
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (root.writeTo (file));
    const auto before = file.loadFileAsString();

    EXPECT_EQ (PresetDecisions::createUserPreset (controller, "Fresh"), Outcome::unchanged);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (manager.currentSlot, 0);
}

TEST_F (PresetDecisionsTest, OverwritingStoresOnlyTheUserPresetInUseTheDialogWasOpenedFor)
{
    // A factory preset, the default preset and an empty user slot are never written as user presets.
    for (int slot : { 3, 0, 9 })
    {
        // Making the slot current first rules out a mismatch between the opened and the current
        // slot, so the refusal is due to the kind of preset.
        controller.selectPreset (slot);
        EXPECT_EQ (PresetDecisions::overwriteUserPreset (controller, slot, "Mine"), Outcome::unchanged) << slot;
        EXPECT_FALSE (file.exists()) << slot;
    }

    ASSERT_EQ (PresetDecisions::createUserPreset (controller, "Warm"), Outcome::changed);
    // Creation stored a tone of 5.0. With the live value now at 2.0, the stored text tells whether
    // a call wrote: it stays "5.0" through both refusals and turns into "2.0" with the accepted
    // overwrite.
    setTone (2.0);
    EXPECT_EQ (PresetDecisions::overwriteUserPreset (controller, 9, "Warm"), Outcome::unchanged); // opened for another slot
    EXPECT_EQ (PresetDecisions::overwriteUserPreset (controller, 8, "PRST002"), Outcome::unchanged); // another preset's name
    EXPECT_EQ (storedTone (1000), "5.0");

    const int top = controller.getHistory().getTop();
    ASSERT_EQ (PresetDecisions::overwriteUserPreset (controller, 8, "Warm"), Outcome::changed);
    EXPECT_EQ (controller.getHistory().getTop(), top); // an unchanged name records no rename
    EXPECT_EQ (storedTone (1000), "2.0");

    ASSERT_EQ (PresetDecisions::overwriteUserPreset (controller, 8, " Warmer "), Outcome::changed);
    EXPECT_EQ (presetsInFile(), Presets { "1000 Warmer" });
    EXPECT_EQ (manager.slots[8].name, "Warmer");
    EXPECT_FALSE (controller.presetModified);
}

TEST_F (PresetDecisionsTest, DeletingMarksThePresetDeletedForgetsItAndReturnsToTheDefault)
{
    controller.selectPreset (3);
    ASSERT_EQ (PresetDecisions::createUserPreset (controller, "Warm"), Outcome::changed);
    controller.selectPreset (8);
    setTone (9.0);

    EXPECT_EQ (PresetDecisions::deleteUserPreset (controller, 9), Outcome::unchanged); // not the current preset
    ASSERT_EQ (PresetDecisions::deleteUserPreset (controller, 8), Outcome::changed);
    // The entry stays in the file with its name and is only marked. The slot counts as free all
    // the same, as the search below finds slot 8 again.
    EXPECT_EQ (presetsInFile(), Presets { "1000 Warm deleted" });
    EXPECT_EQ (manager.currentSlot, 0);
    EXPECT_FALSE (manager.slots[8].stored);
    EXPECT_EQ (manager.findFreeUserPresetSlot (controller.settingsFile.settingsFileName), 8);

    // No step of the history returns to the deleted preset.
    while (controller.canUndo())
    {
        controller.undo();
        EXPECT_NE (manager.currentSlot, 8);
    }

    // A factory preset is never deleted.
    controller.selectPreset (3);
    EXPECT_EQ (PresetDecisions::deleteUserPreset (controller, 3), Outcome::unchanged);
    EXPECT_EQ (presetsInFile(), Presets { "1000 Warm deleted" });
}

TEST_F (PresetDecisionsTest, TheDefaultPresetIsStoredAndRevertedToItsFactoryValues)
{
    // Without a stored default, reverting changes the values only.
    setTone (4.0);
    ASSERT_EQ (PresetDecisions::revertDefaultPreset (controller), Outcome::changed);
    EXPECT_FALSE (file.exists());
    EXPECT_DOUBLE_EQ (liveTone(), 5.0);

    controller.selectPreset (3);
    setTone (6.0);
    // As with creating, the edits leave the preset they were made on: slot 0 becomes current with
    // 6.0 and slot 3 returns to 5.0.
    ASSERT_EQ (PresetDecisions::overwriteDefaultPreset (controller), Outcome::changed);
    EXPECT_EQ (presetsInFile(), Presets { "1 Default" });
    EXPECT_EQ (storedTone (1), "6.0");
    EXPECT_EQ (manager.currentSlot, 0);
    EXPECT_TRUE (manager.slots[0].stored);
    EXPECT_DOUBLE_EQ (slotTone (3), 5.0);

    setTone (1.0);
    ASSERT_EQ (PresetDecisions::revertDefaultPreset (controller), Outcome::changed);
    EXPECT_EQ (presetsInFile(), Presets { "1 Default deleted" });
    EXPECT_DOUBLE_EQ (liveTone(), 5.0);
    EXPECT_FALSE (manager.slots[0].stored);
    EXPECT_FALSE (controller.presetModified);

    // One undo step brings the values back, and the default keeps its name.
    controller.undo();
    // The value that comes back is the unsaved 1.0 from before the revert, not the 6.0 that had
    // been stored.
    EXPECT_NEAR (liveTone(), 1.0, 1e-6);
    EXPECT_EQ (manager.slots[0].name, "Default");
}

TEST_F (PresetDecisionsTest, APresetsFileThatCannotBeWrittenChangesNothing)
{
    // A plain file where the data folder should be.
    const auto folder = file.getParentDirectory();
    ASSERT_TRUE (folder.getParentDirectory().createDirectory());
    // With a file in its place the folder cannot be created, so writing fails even for an account
    // that ignores permissions.
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));
    controller.selectPreset (3);
    setTone (7.0);

    // A failed write must leave no trace in memory: a slot 8 already named "Warm", or a slot 0
    // already at 7.0, would show a preset that is not on disk.
    EXPECT_EQ (PresetDecisions::createUserPreset (controller, "Warm"), Outcome::notWritten);
    EXPECT_EQ (PresetDecisions::overwriteDefaultPreset (controller), Outcome::notWritten);
    EXPECT_EQ (manager.currentSlot, 3);
    EXPECT_EQ (manager.slots[8].name, "USER001");
    EXPECT_FALSE (manager.slots[8].stored);
    EXPECT_DOUBLE_EQ (slotTone (0), 5.0);
    EXPECT_NEAR (liveTone(), 7.0, 1e-6);
    EXPECT_TRUE (controller.presetModified);
}

TEST_F (PresetDecisionsTest, AMessageActsOnlyForTheOverlayThatSendsIt)
{
    AddUserPresetOverlay create ("CREATE USER PRESET", &controller);
    create.newPresetName = "Warm";
    DeleteUserPresetOverlay remove ("DELETE USER PRESET");

    // A message needs the overlay that belongs to it: the first rows have none or the wrong one,
    // and "somethingElse_add" shares just the ending of a real message. The accepted row stands
    // last because it creates the preset; one entry in the file at the end proves that the others
    // created nothing.
    const struct { const char* message; WindowOverlay* shown; bool acts; } cases[] = {
        { OverlayMessages::addUserPreset, nullptr, false },
        { OverlayMessages::addUserPreset, &remove, false },
        { OverlayMessages::overwriteUserPreset, &create, false },
        { OverlayMessages::renameInstance, &create, false },
        { "somethingElse_add", &create, false },
        { OverlayMessages::addUserPreset, &create, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetDecisions::perform (c.message, c.shown, controller) == Outcome::changed, c.acts) << c.message;

    EXPECT_EQ (presetsInFile(), Presets { "1000 Warm" });
}

TEST_F (PresetDecisionsTest, ThroughTheDialogsTheFileChangesExactlyAsTheUserDecides)
{
    juce::Component editor;
    editor.setBounds (100, 100, 700, 450);
    editor.addToDesktop (0);
    editor.setVisible (true);

    // The editor's side: each decision is carried out while the overlay that sent it is shown.
    struct Receiver : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override
        {
            messages.push_back (message.toStdString());
            // Noted before the decision is carried out, since perform needs the overlay and has to
            // run while the dialog still holds it.
            dialogWasOpen = host->getDialog() != nullptr;
            PresetDecisions::perform (message, host->getOverlay(), *controller);
        }
        std::vector<std::string> messages;
        bool dialogWasOpen = false;
        OverlayDialogHost* host = nullptr;
        ParamController* controller = nullptr;
    } receiver;
    // Host and receiver need each other, so the receiver is built first and gets its pointers
    // afterwards. Locals are destroyed in reverse order, so the host goes before the editor and
    // the receiver it was given.
    OverlayDialogHost host (editor, receiver);
    receiver.host = &host;
    receiver.controller = &controller;

    // Create: the action arrives while the dialog is still open, then the dialog closes.
    host.show (std::make_unique<AddUserPresetOverlay> ("CREATE USER PRESET", &controller), 1.25f);
    auto* create = dynamic_cast<AddUserPresetOverlay*> (host.getOverlay());
    create->nameEditor.insertTextAtCaret ("Warm");
    // JUCE reports a text change by a posted message; pump delivers it before the click.
    pump();
    click (create->confirmButton);
    EXPECT_EQ (receiver.messages, std::vector<std::string> { "addUserPresetOverlay_add" });
    EXPECT_TRUE (receiver.dialogWasOpen);
    EXPECT_EQ (host.getDialog(), nullptr);
    EXPECT_EQ (presetsInFile(), Presets { "1000 Warm" });

    // Overwrite under a new name.
    host.show (std::make_unique<OverwriteUserPresetOverlay> ("OVERWRITE USER PRESET", &controller), 1.0f);
    auto* overwrite = dynamic_cast<OverwriteUserPresetOverlay*> (host.getOverlay());
    overwrite->nameEditor.clear();
    overwrite->nameEditor.insertTextAtCaret ("Warmer");
    pump();
    click (overwrite->confirmButton);
    EXPECT_EQ (presetsInFile(), Presets { "1000 Warmer" });

    // Cancel and the window's close button leave the file alone.
    const auto showDelete = [&]
    {
        auto dialog = std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET");
        dialog->presetName = "Warmer";
        dialog->presetSlot = 8;
        // Taken before the move, which leaves dialog empty. The host owns the overlay from then
        // on, so use the pointer only while the dialog is open.
        auto* shown = dialog.get();
        host.show (std::move (dialog), 1.0f);
        return shown;
    };
    const auto before = file.loadFileAsString();
    click (showDelete()->cancelButton);
    EXPECT_EQ (host.getDialog(), nullptr);
    showDelete();
    click (*host.getDialog()->getCloseButton());
    EXPECT_EQ (host.getDialog(), nullptr);
    EXPECT_EQ (file.loadFileAsString(), before);
    // The two messages are those of creating and overwriting; neither Cancel nor the close button
    // has sent one.
    EXPECT_EQ (receiver.messages.size(), 2u);

    click (showDelete()->confirmButton);
    EXPECT_EQ (presetsInFile(), Presets { "1000 Warmer deleted" });
    EXPECT_EQ (receiver.messages.back(), "deleteUserPresetOverlay_delete");
}
