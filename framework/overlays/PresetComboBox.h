#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/lookandfeel/LookAndFeelContextMenu.h"

// The toolbar's preset box. A plain click opens the list of presets; a popup-menu click
// (the right button; on the Mac also a control-click) on an enabled box opens the preset
// management menu, whose items the five flags enable. The editor sets the flags at every
// tick and receives the chosen item's id through onMenuResult; a dismissed menu chooses
// nothing.
class PresetComboBox : public juce::ComboBox
{
public:
    // Menu item ids, shared with the editor's own context menu.
    enum MenuId
    {
        resetToOriginal = 1,
        saveAsNewUserPreset = 2,
        overwriteUserPreset = 3,
        deleteUserPreset = 4,
        copyState = 5,
        pasteState = 6,
        shareState = 7,
        saveAsDefault = 8,
        revertDefault = 9
    };

    PresetComboBox();
    // Closes the management menu when it is still open, so it never outlives its look-and-feel.
    ~PresetComboBox() override;

    void mouseDown (const juce::MouseEvent& event) override;
    // The combo box's layout; the menu's look-and-feel takes the box's scale.
    void resized() override;
    virtual void setScale (float newScale);

    // The management menu for the present flags.
    juce::PopupMenu buildMenu();

    LookAndFeelContextMenu menuLookAndFeel;
    bool canReset = false;         // the current preset differs from its stored form
    bool isUserPreset = false;     // the current slot is a user slot
    bool canDelete = false;        // ... that holds a preset stored in the presets file
    bool hasUserSlots = false;     // the product has user slots at all
    bool canRevertDefault = false; // the default preset holds a version the user stored
    float scale = 1.0f;

    std::function<void (int menuId)> onMenuResult;

private:
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};
