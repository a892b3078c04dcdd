/*
 * Checks how ParamManager keeps presets in its XML file: which number belongs to which slot, where
 * elements are placed, and which element counts when some are deleted or duplicated. A test writes
 * a file by hand or through storeSlot, lets the manager act, and compares the parsed file or the
 * slots in memory. Storing and reloading act on currentSlot, which therefore has to be set first.
 * Deleting a preset only flags its element, and much of the behaviour here follows from that.
 */
#include <climits>

#include <gtest/gtest.h>

#include "framework/core/LocalDataFile.h"
#include "framework/core/PresetFile.h"
#include "TestParamManager.h"

using namespace testproduct;

namespace
{
const juce::String fileName = "Test Product.conf";

class PresetStoreTest : public testing::Test
{
protected:
    std::unique_ptr<ParamManager> manager = makeManager();
    juce::File file { getLocalDataFile (info(), fileName) };

    // Looked up anew on each call because some tests replace the manager; a reference kept from
    // before would dangle.
    Parameter& parameter (int index) { return manager->getParameter (index); }

    void writeFile (const juce::String& text) const
    {
        // The folder does not exist at the start of a test, and writing the text needs it.
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
    }

    std::unique_ptr<juce::XmlElement> document() const { return juce::parseXML (file); }

    // The "preset" elements of the file as (number, name, deleted) texts in order.
    juce::StringArray presetsInFile() const
    {
        // A missing _Deleted_ attribute shows as "-", which tells an element the store created,
        // "1002:Bright:-", from one written with an explicit "0".
        juce::StringArray found;
        const auto root = document();
        if (root == nullptr)
            return found;
        if (const auto* presets = root->getChildByName ("presets"))
            for (const auto* preset : presets->getChildIterator())
                found.add (preset->getStringAttribute ("_No_") + ":" + preset->getStringAttribute ("_Name_") + ":"
                           + preset->getStringAttribute ("_Deleted_", "-"));
        return found;
    }

    bool storeSlot (int slot, const juce::String& name, double toneValue)
    {
        // The slot comes first, since currentState() refers to whichever slot is current.
        manager->currentSlot = slot;
        manager->currentState().name = name;
        parameter (tone).setValue (true, toneValue);
        return manager->writeCurrentPresetToFile (fileName);
    }

    static juce::String presetXml (int number, const juce::String& name, double tone, bool deleted = false)
    {
        // The name goes in unescaped, so callers may pass only text without XML special
        // characters.
        return "<preset _No_=\"" + juce::String (number) + "\" _Name_=\"" + name + "\" _Deleted_=\""
               + (deleted ? "1" : "0") + "\" Tone=\"" + juce::String (tone, 1) + "\"/>";
    }
};
} // namespace

TEST_F (PresetStoreTest, SlotNumbers)
{
    // Factory slots 0 to 7 have the numbers 1 to 8, and user slots start at 1000: slot 10 is 1000
    // + (10 - 8) = 1002 and the last slot, 27, is 1019.
    const std::pair<int, int> numbers[] = { { 0, 1 }, { 7, 8 }, { 8, 1000 }, { 10, 1002 }, { 27, 1019 } };
    for (const auto& [slot, number] : numbers)
    {
        EXPECT_EQ (manager->presetNumber (slot), number);
        EXPECT_EQ (manager->slotForPresetNumber (number), slot);
    }

    // Covers both sides of each number block and the extreme integers, where careless arithmetic
    // would overflow.
    for (const int outside : { 0, -1, 9, 999, 1020, INT_MAX, INT_MIN })
        EXPECT_EQ (manager->slotForPresetNumber (outside), -1) << outside;
}

TEST_F (PresetStoreTest, FirstStoreCreatesTheFileUnderTheMakersRoot)
{
    ASSERT_FALSE (file.getParentDirectory().exists());
    // Without a file all user slots are free, so the first one is offered.
    EXPECT_EQ (manager->findFreeUserPresetSlot (fileName), factorySlots);

    ASSERT_TRUE (storeSlot (10, "Bright", 7.5));
    const auto root = document();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "TestMaker");
    EXPECT_EQ (presetsInFile(), juce::StringArray ({ "1002:Bright:-" }));
    const auto* preset = root->getChildByName ("presets")->getChildElement (0);
    EXPECT_EQ (preset->getAttributeName (0), "_No_");
    EXPECT_EQ (preset->getAttributeName (1), "_Name_");
    EXPECT_EQ (preset->getStringAttribute ("Tone"), "7.5");
    EXPECT_NE (preset->getChildByName ("logical"), nullptr);

    EXPECT_TRUE (manager->currentState().stored);
    EXPECT_FALSE (manager->isCurrentPresetModified()); // the saved copy follows the store
    // The search returns the lowest free slot, not the one after the last stored: slot 10 is
    // taken, 8 is still empty.
    EXPECT_EQ (manager->findFreeUserPresetSlot (fileName), 8);

    ASSERT_TRUE (storeSlot (0, "Default", 6.0));
    // New elements are appended in the order of storing and not sorted by number.
    EXPECT_EQ (presetsInFile(), juce::StringArray ({ "1002:Bright:-", "1:Default:-" }));
}

TEST_F (PresetStoreTest, StoreAppendsPresetsAfterTheSettingsSections)
{
    writeFile ("<TestMaker><rendering always_highest_quality=\"yes\"/><snap Tone=\"0,5,10\"/></TestMaker>");
    ASSERT_TRUE (storeSlot (8, "First", 1.0));

    const auto root = document();
    // The two existing sections must survive unchanged and in front, as the store rewrites the
    // same file.
    ASSERT_EQ (root->getNumChildElements(), 3);
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("always_highest_quality"), "yes");
    EXPECT_EQ (root->getChildElement (1)->getStringAttribute ("Tone"), "0,5,10");
    EXPECT_EQ (root->getChildElement (2)->getTagName(), "presets");
}

TEST_F (PresetStoreTest, StoringRevivesADeletedElementInPlace)
{
    // The section's tag is in capitals and must still be found, without a second "presets" section
    // being added. Its one element is deleted, so slot 8 counts as free.
    writeFile ("<TestMaker><PRESETS>" + presetXml (1000, "Old", 2.0, true) + "</PRESETS></TestMaker>");
    EXPECT_EQ (manager->findFreeUserPresetSlot (fileName), 8);

    ASSERT_TRUE (storeSlot (8, "New", 3.0));
    const auto root = document();
    const auto* preset = root->getChildByName ("PRESETS")->getChildElement (0);
    EXPECT_EQ (preset->getStringAttribute ("_Deleted_"), "0");
    EXPECT_EQ (preset->getStringAttribute ("_Name_"), "New");
    EXPECT_EQ (preset->getStringAttribute ("Tone"), "3.0");
    EXPECT_EQ (manager->findFreeUserPresetSlot (fileName), 9);
}

TEST_F (PresetStoreTest, DuplicateNumbersUseTheFirstLiveElement)
{
    writeFile ("<TestMaker><presets>" + presetXml (1001, "One", 1.0) + presetXml (1001, "Two", 2.0)
               + "</presets></TestMaker>");
    // Slot 9 is preset number 1001, the number both elements share.
    manager->currentSlot = 9;

    manager->reloadCurrentPresetFromFile (fileName);
    EXPECT_EQ (manager->currentState().name, "One");
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 1.0);

    // Flags only the first live element, which uncovers "Two" for the next reload.
    ASSERT_TRUE (manager->markPresetDeleted (fileName, 9));
    EXPECT_EQ (presetsInFile(), juce::StringArray ({ "1001:One:1", "1001:Two:0" }));

    manager->reloadCurrentPresetFromFile (fileName);
    EXPECT_EQ (manager->currentState().name, "Two");
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 2.0);
    EXPECT_EQ (manager->findFreeUserPresetSlot (fileName), 8); // 1001 still used by "Two"

    ASSERT_TRUE (storeSlot (9, "Three", 3.0)); // the first element, deleted or not
    EXPECT_EQ (presetsInFile(), juce::StringArray ({ "1001:Three:0", "1001:Two:0" }));
}

TEST_F (PresetStoreTest, ReloadWithoutAnElementRestoresTheSavedCopy)
{
    // Slot 2 is preset number 3, which this file does not hold.
    writeFile ("<TestMaker><presets>" + presetXml (1000, "User", 9.0) + "</presets></TestMaker>");
    manager->currentSlot = 2;
    // Three different values, 9.0 in the file, 4.0 in the saved copy and 8.0 live, show which
    // source the reload used.
    manager->savedCopies[2].values[tone] = 4.0;
    parameter (tone).setValue (true, 8.0);

    manager->reloadCurrentPresetFromFile (fileName);
    EXPECT_DOUBLE_EQ (parameter (tone).getValue(), 4.0);
}

TEST_F (PresetStoreTest, ReloadRefusesForeignRootsAndCleansNames)
{
    struct Case
    {
        const char* root;
        const char* name;
        const char* expectedName;
        double expectedTone;
    };
    // The root tag is matched in any letter case. Names lose characters such as < > / and !, keep
    // blanks and parentheses, and are cut to 32 characters. A foreign root changes neither name
    // nor value.
    const Case cases[] = {
        { "TestMaker", "Warm (v2)", "Warm (v2)", 1.5 },
        { "testmaker", "Bad<>/Chars!", "BadChars", 1.5 },
        { "TestMaker", "A name far longer than thirty-two characters", "A name far longer than thirty-tw", 1.5 },
        { "TestMaker", "%%%", "USER001", 1.5 }, // nothing usable: the slot keeps its name
        { "Other", "Foreign", "USER001", 5.0 },
    };

    for (const auto& c : cases)
    {
        const auto xml = juce::String ("<") + c.root + "><presets><preset _No_=\"1000\" Tone=\"1.5\"/></presets></"
                         + c.root + ">";
        auto element = juce::parseXML (xml);
        // Set on the parsed element so that JUCE escapes characters such as < when the text is
        // written out.
        element->getChildElement (0)->getChildElement (0)->setAttribute ("_Name_", c.name);
        writeFile (element->toString());
        // A fresh manager for each case, or the name loaded by the previous one would hide a
        // reload that did nothing.
        manager = makeManager();
        manager->currentSlot = 8;

        manager->reloadCurrentPresetFromFile (fileName);
        EXPECT_EQ (manager->currentState().name, c.expectedName) << c.name;
        EXPECT_DOUBLE_EQ (parameter (tone).getValue(), c.expectedTone) << c.name;
        EXPECT_FALSE (manager->isCurrentPresetModified()) << c.name;
    }
}

TEST_F (PresetStoreTest, UnusableFileIsSetAsideNotOverwritten)
{
    writeFile ("this is not xml");
    manager->currentSlot = 8;
    // Cleared so that the stored state checked below can only come from this write.
    manager->savedCopies[8].stored = false;

    EXPECT_TRUE (manager->writeCurrentPresetToFile (fileName));
    // The unreadable content is kept beside the file under ".refused", and the preset goes into a
    // new file.
    EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".refused").loadFileAsString(), "this is not xml");
    EXPECT_TRUE (manager->currentState().stored);
    EXPECT_EQ (PresetFile::presetElements (*PresetFile::findPresets (*document())).size(), 1);
}

TEST_F (PresetStoreTest, FullUserSlotsLeaveNoFreeSlot)
{
    juce::String presets;
    for (int number = 1000; number < 1000 + userSlots; ++number)
        presets << presetXml (number, "P" + juce::String (number), 1.0);
    // Number 5000 belongs to no slot and must neither free one nor disturb the count.
    writeFile ("<TestMaker><presets>" + presets + presetXml (5000, "Stray", 1.0) + "</presets></TestMaker>");
    EXPECT_EQ (manager->findFreeUserPresetSlot (fileName), -1);
}

TEST_F (PresetStoreTest, StartUpListsTheLiveUserPresetsOfTheFile)
{
    // Only "Bright" and "Dark" qualify. A deleted element is skipped, number 3 belongs to a
    // factory slot, and a name with nothing usable drops the whole element here, whereas a reload
    // still takes its values.
    writeFile ("<TestMaker><presets>" + presetXml (1000, "Bright", 7.5) + presetXml (1001, "Gone", 2.0, true)
               + presetXml (1002, "%%%", 3.0) + presetXml (3, "Factory override", 6.0) + presetXml (1003, "Dark", 2.5)
               + "</presets></TestMaker>");
    manager->loadStoredUserPresets (fileName);

    struct Case { int slot; const char* name; bool stored; double tone; };
    const auto factoryTone = manager->slots[2].values[tone];
    const Case cases[] = {
        { 8, "Bright", true, 7.5 }, { 9, "USER002", false, factoryTone }, { 10, "USER003", false, factoryTone },
        { 11, "Dark", true, 2.5 },  { 2, nullptr, false, factoryTone },
    };
    for (const auto& c : cases)
    {
        const auto& slot = manager->slots[(size_t) c.slot];
        if (c.name != nullptr)
            EXPECT_EQ (slot.name, c.name) << c.slot;
        EXPECT_EQ (slot.stored, c.stored) << c.slot;
        EXPECT_DOUBLE_EQ (slot.values[tone], c.tone) << c.slot;
        // The saved copies must follow the loaded names, as later comparisons and reverts rely on
        // them.
        EXPECT_EQ (manager->savedCopies[(size_t) c.slot].name, slot.name) << c.slot;
    }

    writeFile ("<Other><presets>" + presetXml (1000, "Foreign", 1.0) + "</presets></Other>");
    manager = makeManager();
    manager->loadStoredUserPresets (fileName);
    EXPECT_FALSE (manager->slots[8].stored);
}
