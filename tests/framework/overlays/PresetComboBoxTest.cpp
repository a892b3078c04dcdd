/*
 * Exercises the two menus of a combo box: the one built from its five flags and the plain preset
 * list. The first test only builds the flag menu and reads its rows, so it needs no window. The
 * others put the box on the desktop inside a toolbar, send it mouse-downs and look for the menu
 * windows that result. Menus open, close and report through the message loop, so the loop is
 * pumped before an outcome is checked.
 */
#include <gtest/gtest.h>

#include "framework/overlays/PresetComboBox.h"
#include "OverlayTestSupport.h"

using overlaytest::pump;
using Items = std::vector<std::string>;

namespace
{
// The menu's rows as "id", "id off" for a disabled item and "-" for a separator.
Items rowsOf (const juce::PopupMenu& menu)
{
    Items rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        rows.push_back (item.isSeparator ? "-" : std::to_string (item.itemID) + (item.isEnabled ? "" : " off"));
        // Ticks do not show in the row text, so a ticked item fails here, whichever menu is read.
        EXPECT_FALSE (item.isTicked);
    }
    return rows;
}

// The test table fills this by position, so the field order matters: { true, false, false, true,
// true } sets canReset, hasUserSlots and canRevertDefault.
struct Flags
{
    bool canReset, isUserPreset, canDelete, hasUserSlots, canRevertDefault;
};

void apply (PresetComboBox& box, Flags f)
{
    box.canReset = f.canReset;
    box.isUserPreset = f.isUserPreset;
    box.canDelete = f.canDelete;
    box.hasUserSlots = f.hasUserSlots;
    box.canRevertDefault = f.canRevertDefault;
}

// The popup menu windows on the desktop, and the rows each shows.
std::vector<juce::Component*> openMenus()
{
    std::vector<juce::Component*> menus;
    // The desktop also lists the toolbar; the name JUCE gives its menu windows keeps that out.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu" && c->isShowing())
            menus.push_back (c);
    return menus;
}

// A toolbar on the desktop that holds the box and has the keyboard focus, as the editor's
// window has when the user clicks into it.
struct Toolbar : juce::Component
{
    Toolbar()
    {
        box.addItem ("Default", 1);
        box.addItem ("PRST001", 2);
        box.setBounds (10, 5, 200, 24);
        addAndMakeVisible (box);
        setBounds (50, 50, 400, 40);
        // Only a component that wants the focus and is showing can take it, so both are arranged
        // before the grab.
        setWantsKeyboardFocus (true);
        addToDesktop (0);
        setVisible (true);
        toFront (true);
        grabKeyboardFocus();
        pump (50);
        box.onMenuResult = [this] (int id) { results.push_back (id); };
    }

    ~Toolbar() override
    {
        // Closes open menus and delivers their pending callbacks while box and results still
        // exist; the members are destroyed only after this body.
        juce::PopupMenu::dismissAllActiveMenus();
        pump (50);
    }

    void press (juce::ModifierKeys modifiers)
    {
        box.mouseDown (overlaytest::mouseEventAt (box, { 20.0f, 12.0f }, modifiers));
        pump (150);
    }

    PresetComboBox box;
    std::vector<int> results;
};
} // namespace

TEST (PresetComboBox, TheMenuOffersAndEnablesItemsByItsFlags)
{
    // Without user slots only item 1 appears, whatever the other flags say. With them, item 3
    // needs both isUserPreset and canDelete, item 4 just canDelete, and item 9 follows
    // canRevertDefault.
    const struct { Flags flags; Items rows; } cases[] = {
        { { false, false, false, false, false }, { "1 off" } },
        { { true, true, true, false, true }, { "1" } },
        { { false, false, false, true, false }, { "1 off", "-", "2", "3 off", "4 off", "-", "8", "9 off", "-", "5", "6", "7" } },
        // A user slot that holds no stored preset is never overwritten.
        { { false, true, false, true, false }, { "1 off", "-", "2", "3 off", "4 off", "-", "8", "9 off", "-", "5", "6", "7" } },
        { { false, false, true, true, false }, { "1 off", "-", "2", "3 off", "4", "-", "8", "9 off", "-", "5", "6", "7" } },
        { { false, true, true, true, false }, { "1 off", "-", "2", "3", "4", "-", "8", "9 off", "-", "5", "6", "7" } },
        { { true, false, false, true, true }, { "1", "-", "2", "3 off", "4 off", "-", "8", "9", "-", "5", "6", "7" } },
    };

    for (const auto& c : cases)
    {
        PresetComboBox box;
        apply (box, c.flags);
        EXPECT_EQ (rowsOf (box.buildMenu()), c.rows);
    }

    PresetComboBox box;
    box.hasUserSlots = true;
    const auto menu = box.buildMenu();
    Items texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            texts.push_back (it.getItem().text.toStdString());
    // The texts are in display order, not id order: they belong to 1, 2, 3, 4, 8, 9, 5, 6, 7.
    EXPECT_EQ (texts, (Items { "Reset to Original State", "Save As New Global User Preset...",
                               "Overwrite/Rename Selected User Preset...", "Delete Selected User Preset",
                               "Save As Default State", "Revert Default State To Factory Setting",
                               "Copy State (Ctrl+C)", "Paste State (Ctrl+V)", "Share State..." }));
}

TEST (PresetComboBox, APopupClickOpensTheMenuWhoseChoiceReachesTheEditor)
{
    Toolbar toolbar;
    toolbar.box.hasUserSlots = true;
    toolbar.box.canReset = true;

    // Dismissed, it chooses nothing.
    toolbar.press (juce::ModifierKeys::rightButtonModifier);
    auto menus = openMenus();
    ASSERT_EQ (menus.size(), 1u);
    // Nine items and three separators.
    EXPECT_EQ (menus[0]->getNumChildComponents(), 12);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pump (100);
    EXPECT_TRUE (openMenus().empty());
    // JUCE reports a dismissed menu as result 0, which must not reach onMenuResult.
    EXPECT_TRUE (toolbar.results.empty());

    toolbar.press (juce::ModifierKeys::rightButtonModifier);
    menus = openMenus();
    ASSERT_EQ (menus.size(), 1u);
    // Down highlights the first enabled item, which is the reset only because canReset is set;
    // Return then chooses it.
    menus[0]->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menus[0]->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pump (100);
    EXPECT_EQ (toolbar.results, std::vector<int> { PresetComboBox::resetToOriginal });
}

TEST (PresetComboBox, APlainClickShowsThePresetListAndADisabledBoxNoMenu)
{
    {
        Toolbar toolbar;
        // With slots the flag menu would have twelve rows, so a count of two tells the lists
        // apart.
        toolbar.box.hasUserSlots = true;
        toolbar.press ({});
        auto menus = openMenus();
        ASSERT_EQ (menus.size(), 1u);
        EXPECT_EQ (menus[0]->getNumChildComponents(), 2); // "Default" and "PRST001"
    }
    {
        Toolbar toolbar;
        // Disabling the parent is enough, as a JUCE component counts as disabled when its parent
        // is.
        toolbar.setEnabled (false);
        toolbar.press (juce::ModifierKeys::rightButtonModifier);
        EXPECT_TRUE (openMenus().empty());
    }
}
