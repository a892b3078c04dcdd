/*
 * Shows the preset management menu on a popup-menu click and hands the chosen id on. mouseDown
 * builds the menu from the flags and returns at once; the choice arrives later in a callback, when
 * the box may already be gone. menuOpen links the two, so that the destructor knows whether a menu
 * still draws with the box's own look-and-feel.
 */
#include "framework/overlays/PresetComboBox.h"
#include "framework/editor/StateText.h"

PresetComboBox::PresetComboBox() : juce::ComboBox (juce::String())
{
}

PresetComboBox::~PresetComboBox()
{
    // The flag guards a call that closes the popup menus of the whole application, not just this
    // box's.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

void PresetComboBox::mouseDown (const juce::MouseEvent& event)
{
    juce::ComboBox::mouseDown (event);

    if (! isEnabled() || ! event.mods.isPopupMenu())
        return;

    menuOpen = true;
    buildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                               [box = juce::Component::SafePointer<PresetComboBox> (this)] (int menuId) {
                                   // The menu's callback can come after the box is deleted, so the
                                   // SafePointer is tested before the first member is touched.
                                   if (box == nullptr)
                                       return;

                                   box->menuOpen = false;

                                   // JUCE reports a dismissed menu as id 0, which is why the item
                                   // ids start at 1.
                                   if (menuId != 0 && box->onMenuResult != nullptr)
                                       box->onMenuResult (menuId);
                               });
}

void PresetComboBox::resized()
{
    juce::ComboBox::resized();
    menuLookAndFeel.scale = scale;
}

void PresetComboBox::setScale (float newScale)
{
    if (newScale == scale)
        return;

    scale = newScale;
    resized();
}

// Overwriting is offered only for a user slot in use: a factory or default slot, or an
// empty user slot, must never be written into the presets file as a user preset.
juce::PopupMenu PresetComboBox::buildMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addItem (resetToOriginal, "Reset to Original State", canReset);

    if (! hasUserSlots)
        return menu;

    menu.addSeparator();
    menu.addItem (saveAsNewUserPreset, "Save As New Global User Preset...");
    menu.addItem (overwriteUserPreset, "Overwrite/Rename Selected User Preset...", isUserPreset && canDelete);
    menu.addItem (deleteUserPreset, "Delete Selected User Preset", canDelete);
    menu.addSeparator();
    menu.addItem (saveAsDefault, "Save As Default State");
    menu.addItem (revertDefault, "Revert Default State To Factory Setting", canRevertDefault);
    menu.addSeparator();
    menu.addItem (copyState, StateText::copyMenuText());
    menu.addItem (pasteState, StateText::pasteMenuText());
    menu.addItem (shareState, "Share State...");
    return menu;
}
