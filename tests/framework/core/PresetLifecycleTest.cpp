/*
 * Takes a preset through the controller from saving to reverting, deleting and re-creating, and
 * checks both memory and the XML file after the steps. The controller and manager of
 * ControllerFixture work on the selected slot, so a test selects before it renames, edits or
 * saves. The file is parsed afresh for each look, so the checks see what was really written.
 */
#include "ControllerFixture.h"
#include "framework/core/LocalDataFile.h"

using namespace testproduct;

namespace
{
class PresetLifecycleTest : public ControllerFixture
{
protected:
    // Relies on the controller of the base class, which is constructed before this member.
    juce::File file { getLocalDataFile (info(), controller.settingsFile.settingsFileName) };

    // The live "preset" element for number in the file, or null.
    std::unique_ptr<juce::XmlElement> presetInFile (int number, bool& deleted) const
    {
        auto root = juce::parseXML (file);
        if (root == nullptr || root->getChildByName ("presets") == nullptr)
            return nullptr;
        for (auto* preset : root->getChildByName ("presets")->getChildIterator())
            if (preset->getIntAttribute ("_No_") == number)
            {
                // Written only when an element is found; otherwise the caller's value stays.
                // Flagged elements are returned as well, so callers must look at this.
                deleted = preset->getBoolAttribute ("_Deleted_");
                // A copy, because the parsed document is destroyed on return.
                return std::make_unique<juce::XmlElement> (*preset);
            }
        return nullptr;
    }

    // Goes through the normalised value, as a control would, instead of setting the parameter
    // directly.
    void setTone (double value) { controller.setParameterValue (tone, parameter (tone).valueToNormalised (value)); }
};
} // namespace

TEST_F (PresetLifecycleTest, SaveReloadDeleteAndRecreate)
{
    const juce::String fileName = controller.settingsFile.settingsFileName;
    // Starts as true so that the first check fails unless the lookup really sets it.
    bool deleted = true;

    // Save into the first free user slot.
    ParamManager& m = manager;
    const int slot = m.findFreeUserPresetSlot (fileName);
    ASSERT_EQ (slot, factorySlots);
    controller.selectPreset (slot);
    controller.renamePreset (slot, "Warm");
    setTone (7.5);
    ASSERT_TRUE (controller.saveCurrentPresetFile());
    EXPECT_FALSE (controller.presetModified);
    auto saved = presetInFile (1000, deleted);
    ASSERT_NE (saved, nullptr);
    EXPECT_FALSE (deleted);
    EXPECT_EQ (saved->getStringAttribute ("_Name_"), "Warm");
    EXPECT_EQ (saved->getStringAttribute ("Tone"), "7.5");

    // Edit, then revert: the values come back from the file.
    setTone (2.0);
    controller.revertToStoredPreset();
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 7.5);
    EXPECT_EQ (controller.getPresetName (slot), "Warm");
    EXPECT_FALSE (controller.presetModified);
    // The revert is itself an undoable step, named after the preset.
    EXPECT_TRUE (controller.describeUndo().startsWith ("Restore \"Warm\""));
    EXPECT_EQ (presetInFile (1000, deleted)->getStringAttribute ("Tone"), "7.5"); // reading never writes

    // Delete: the element stays, flagged.
    ASSERT_TRUE (m.markPresetDeleted (fileName, slot));
    ASSERT_NE (presetInFile (1000, deleted), nullptr);
    EXPECT_TRUE (deleted);
    // A deleted preset no longer occupies its slot, so the same slot is offered again.
    EXPECT_EQ (m.findFreeUserPresetSlot (fileName), slot);

    // Re-create in the same slot: the element is revived in place.
    controller.renamePreset (slot, "Cold");
    setTone (1.0);
    ASSERT_TRUE (controller.saveCurrentPresetFile());
    const auto recreated = presetInFile (1000, deleted);
    EXPECT_FALSE (deleted);
    EXPECT_EQ (recreated->getStringAttribute ("_Name_"), "Cold");
    EXPECT_EQ (recreated->getStringAttribute ("Tone"), "1.0");
    // One element proves that the flagged one was reused and no second one with number 1000 was
    // appended.
    EXPECT_EQ (juce::parseXML (file)->getChildByName ("presets")->getNumChildElements(), 1);
    EXPECT_EQ (m.findFreeUserPresetSlot (fileName), slot + 1);
}

TEST_F (PresetLifecycleTest, FailedSaveReportsAndKeepsModified)
{
    // A folder with content where the file should be: the write is refused.
    ASSERT_TRUE (file.getChildFile ("keep").create());
    // The first user slot, which has not been stored yet; after the refused write it must still
    // not count as stored.
    controller.selectPreset (factorySlots);
    setTone (3.0);

    EXPECT_FALSE (controller.saveCurrentPresetFile());
    EXPECT_TRUE (controller.presetModified);
    EXPECT_FALSE (manager.currentState().stored);
    EXPECT_TRUE (file.isDirectory());
}

TEST_F (PresetLifecycleTest, RevertOfAFactorySlotRestoresItsFactoryValues)
{
    // The live slot and its saved copy get the same value, so the slot starts unmodified and the
    // revert has something other than 1.0 to return to.
    manager.savedCopies[3].values[tone] = 6.5;
    manager.slots[3].values[tone] = 6.5;
    controller.selectPreset (3);
    setTone (1.0);

    controller.revertToStoredPreset();
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 6.5);
    EXPECT_FALSE (file.exists()); // never touched the file

    controller.undo(); // the values before the revert
    EXPECT_NEAR (parameter (tone).getValue(), 1.0, 1.0e-6);
}
