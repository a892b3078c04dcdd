/*
 * Checks the editor's context menu from three sides: the items it is built with, what each chosen
 * id does, and a real popup on the display. Most tests never show the menu; they read the items
 * from makeContextMenu or pass an id to handleMenuResult as if it had been chosen. They use a
 * plain VeltmoorEditor, because RecordingEditor overrides showContextMenu and would only count the
 * request.
 */
#include "EditorFixture.h"
#include "support/SyntheticMouse.h"

#include "framework/overlays/AddUserPresetOverlay.h"
#include "framework/overlays/CannotCreatePresetOverlay.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/EditInstanceNameOverlay.h"

namespace
{
using ContextMenuTest = EditorFixture;

// The parts of a menu item that the tests compare. Equality lets whole menus be compared as
// vectors, and the stream operator makes a mismatch readable in gtest's output.
struct Item
{
    int id;
    juce::String text;
    bool ticked, header, separator;

    bool operator== (const Item& o) const
    {
        return id == o.id && text == o.text && ticked == o.ticked && header == o.header && separator == o.separator;
    }
};

std::ostream& operator<< (std::ostream& os, const Item& i)
{
    return os << i.id << " '" << i.text << "' tick " << i.ticked << " header " << i.header << " sep " << i.separator;
}

std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;

    // The iterator stands before the first item until next() is called, and it does not go into
    // submenus.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader, item.isSeparator });
    }

    return items;
}

// JUCE puts each popup on the desktop as a component named "menu", so counting those that are
// showing tells how many are open.
int openMenus()
{
    int count = 0;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isShowing())
            ++count;
    return count;
}

// The editor as the framework builds it, without the recording overrides.
std::unique_ptr<VeltmoorEditor> plainEditor (VeltmoorAudioProcessor& processor)
{
    auto editor = std::make_unique<VeltmoorEditor> (processor);
    editor->setUIScale (editor->uiScale);
    return editor;
}
} // namespace

TEST_F (ContextMenuTest, ItemsFollowTheCallersItemsAndTickTheCurrentScale)
{
    processor.setInstanceName ("Cutting Room", false);
    auto editor = plainEditor (processor);
    juce::PopupMenu caller;
    caller.addItem (500, "Derived item");

    // Each scale is paired with the id that should be ticked. For 1.3 that is 0, which matches
    // none of 20, 21 and 22, so no scale is ticked.
    for (const auto& [scale, ticked] : std::vector<std::pair<float, int>> { { 1.0f, 20 }, { 1.25f, 21 }, { 1.5f, 22 }, { 1.3f, 0 } })
    {
        editor->uiScale = scale; // 1.3: stored but not yet snapped by the derived editor
        const std::vector<Item> expected {
            { 500, "Derived item", false, false, false },
            { 0, "User Interface Scale", false, true, false },
            { 20, "100%", ticked == 20, false, false },
            { 21, "125%", ticked == 21, false, false },
            { 22, "150%", ticked == 22, false, false },
            { 0, "", false, false, true },
            { 99, "Instance: Cutting Room", false, false, false },
            { 0, "", false, false, true },
            { 5, "Copy State (Ctrl+C)", false, false, false },
            { 6, "Paste State (Ctrl+V)", false, false, false },
            { 7, "Share State...", false, false, false },
        };
        EXPECT_EQ (itemsOf (editor->makeContextMenu (caller)), expected) << "scale " << scale;
    }
}

TEST_F (ContextMenuTest, ResultsOpenTheirDialogsAndUnknownIdsDoNothing)
{
    auto editor = plainEditor (processor);
    const auto before = processor.controller.getManager().getParameter (testprocessor::tone).getValue();

    // JUCE reports 0 when a menu is dismissed without a choice; the other ids belong to no item.
    for (int id : { 0, 10, 23, 98 })
    {
        editor->handleMenuResult (id);
        EXPECT_EQ (editor->getDialogOverlay(), nullptr) << id;
        EXPECT_EQ (editor->uiScale, 1.0f) << id;
    }

    EXPECT_EQ (processor.controller.getManager().getParameter (testprocessor::tone).getValue(), before);

    editor->handleMenuResult (22);
    EXPECT_EQ (editor->uiScale, 1.5f);

    editor->handleMenuResult (2);
    auto* create = dynamic_cast<AddUserPresetOverlay*> (editor->getDialogOverlay());
    ASSERT_NE (create, nullptr);
    EXPECT_EQ (create->getTitle(), "CREATE USER PRESET");
    EXPECT_EQ (create->actionPrefix, "addUserPresetOverlay_");

    // The delete dialog takes its slot and name from the current preset, so slot 1 is selected
    // first.
    processor.controller.selectPreset (1);
    // Chosen while the create dialog is still open, so getDialogOverlay must now return the new
    // one.
    editor->handleMenuResult (4);
    auto* remove = dynamic_cast<DeleteUserPresetOverlay*> (editor->getDialogOverlay());
    ASSERT_NE (remove, nullptr);
    EXPECT_EQ (remove->presetSlot, 1);
    EXPECT_EQ (remove->presetName, "Slot 1");
    
    editor->handleMenuResult (99);
    EXPECT_NE (dynamic_cast<EditInstanceNameOverlay*> (editor->getDialogOverlay()), nullptr);
}

TEST_F (ContextMenuTest, CreateShowsTheNoticeWhenEveryUserSlotIsTaken)
{
    auto editor = plainEditor (processor);
    auto& controller = processor.controller;

    // Fills each user slot in the file, from factorySlots up to factorySlots + userSlots - 1. The
    // locks are taken afresh in each round and are free again before the menu result is handled.
    for (int slot = testprocessor::factorySlots; slot < testprocessor::factorySlots + testprocessor::userSlots; ++slot)
    {
        const juce::ScopedLock lock (controller.getLock());
        const juce::ScopedLock fileLock (SettingsStore::shared().getPresetFileLock());
        controller.getManager().setCurrentSlot (slot);
        ASSERT_TRUE (controller.getManager().writeCurrentPresetToFile (controller.settingsFile.settingsFileName));
    }

    // The same id opened the create dialog in the test above; with no slot free it leads to the
    // notice.
    editor->handleMenuResult (2);
    auto* notice = dynamic_cast<CannotCreatePresetOverlay*> (editor->getDialogOverlay());
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getTitle(), "ALL USER PRESET SLOTS IN USE");
}

// A real popup on the display: the right click opens it, dismissing it chooses nothing.
TEST_F (ContextMenuTest, RightClickOpensTheMenuAndDismissingItChangesNothing)
{
    auto editor = plainEditor (processor);
    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->toFront (true);
    // Gives the new window time to appear before it is clicked.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    const auto click = testsupport::mouseEvent (*editor, { 200.0f, 150.0f },
                                                juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                                { 200.0f, 150.0f });
    editor->mouseDown (click);
    // The popup may not be up yet when mouseDown returns, so the message loop runs until it is
    // counted.
    pumpUntil ([] { return openMenus() > 0; });
    ASSERT_EQ (openMenus(), 1);

    juce::PopupMenu::dismissAllActiveMenus();
    pumpUntil ([] { return openMenus() == 0; });
    EXPECT_EQ (openMenus(), 0);
    EXPECT_EQ (editor->uiScale, 1.0f);
    EXPECT_EQ (editor->getDialogOverlay(), nullptr);

    // A disabled editor opens no menu.
    editor->setEnabled (false);
    editor->mouseDown (click);
    // There is no event to wait for when nothing should open, so a fixed time is allowed in which
    // a menu could appear.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (openMenus(), 0);
}
