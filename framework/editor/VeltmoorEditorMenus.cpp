/*
 * Builds the editor's context menu and carries out the item chosen from it, along with copying and
 * pasting the state as text. The menu runs asynchronously: showContextMenu returns at once and the
 * chosen id comes back through contextMenuCallback to handleMenuResult. Items that need a decision
 * open a dialog, whose answer arrives later in actionListenerCallback; the others act at once. A
 * direct change of the parameter values ends with flushParameterChanges and then
 * notifyParametersChanged.
 */
#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/editor/StateText.h"
#include "framework/editor/VeltmoorEditor.h"
#include "framework/overlays/AddUserPresetOverlay.h"
#include "framework/overlays/CannotCreatePresetOverlay.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/EditInstanceNameOverlay.h"
#include "framework/overlays/OverwriteDefaultPresetOverlay.h"
#include "framework/overlays/OverwriteUserPresetOverlay.h"
#include "framework/overlays/PresetDecisions.h"
#include "framework/overlays/RevertDefaultPresetOverlay.h"
#include "framework/overlays/SharePresetOverlay.h"

namespace MenuIds
{
// Zero is left out because JUCE reports it for a menu dismissed without a choice; it then falls to
// the default case of handleMenuResult and does nothing.
enum
{
    resetPreset = 1,
    createUserPreset = 2,
    overwriteUserPreset = 3,
    deleteUserPreset = 4,
    copyState = 5,
    pasteState = 6,
    shareState = 7,
    overwriteDefaultPreset = 8,
    revertDefaultPreset = 9,
    scale100 = 20,
    scale125 = 21,
    scale150 = 22,
    renameInstance = 99
};
} // namespace MenuIds

juce::PopupMenu VeltmoorEditor::makeContextMenu (const juce::PopupMenu& callerItems)
{
    // The items are added to a copy, after the caller's own, so the caller's menu stays as it was.
    juce::PopupMenu menu (callerItems);
    menu.setLookAndFeel (&contextMenuLookAndFeel);
    menu.addSectionHeader ("User Interface Scale");
    // The exact comparison works because 1, 1.25 and 1.5 have exact float values; at any other
    // scale none of the three items is ticked.
    menu.addItem (MenuIds::scale100, "100%", true, uiScale == 1.0f);
    menu.addItem (MenuIds::scale125, "125%", true, uiScale == 1.25f);
    menu.addItem (MenuIds::scale150, "150%", true, uiScale == 1.5f);
    menu.addSeparator();
    menu.addItem (MenuIds::renameInstance, "Instance: " + processor.instanceName);
    menu.addSeparator();
    menu.addItem (MenuIds::copyState, StateText::copyMenuText());
    menu.addItem (MenuIds::pasteState, StateText::pasteMenuText());
    menu.addItem (MenuIds::shareState, "Share State...");
    return menu;
}

void VeltmoorEditor::showContextMenu (const juce::MouseEvent& event, juce::PopupMenu& menu)
{
    const auto at = event.getScreenPosition();
    // The empty target area places the menu at the mouse position. forComponent watches the editor
    // while the menu is open and passes null to the callback if the editor was deleted meanwhile.
    makeContextMenu (menu).showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 0, 0 }),
                                          juce::ModalCallbackFunction::forComponent (contextMenuCallback, this));
}

void VeltmoorEditor::contextMenuCallback (int result, VeltmoorEditor* editor)
{
    if (editor != nullptr)
        editor->handleMenuResult (result);
}

void VeltmoorEditor::handleMenuResult (int menuId)
{
    auto& manager = paramController->getManager();

    switch (menuId)
    {
        case MenuIds::resetPreset:
            paramController->revertToStoredPreset();
            processor.flushParameterChanges();
            processor.notifyParametersChanged();
            break;

        case MenuIds::createUserPreset:
        {
            // The search only decides which dialog opens. The slot found is neither reserved nor
            // passed on, and the file lock is released before the dialog is shown.
            int freeSlot = -1;

            {
                const juce::ScopedLock fileLock (SettingsStore::shared().getPresetFileLock());
                freeSlot = manager.findFreeUserPresetSlot (paramController->settingsFile.settingsFileName);
            }

            if (freeSlot < 0)
                showOverlayInDialog (std::make_unique<CannotCreatePresetOverlay> ("ALL USER PRESET SLOTS IN USE"));
            else
                showOverlayInDialog (std::make_unique<AddUserPresetOverlay> ("CREATE USER PRESET", paramController));
            break;
        }

        case MenuIds::overwriteUserPreset:
            showOverlayInDialog (std::make_unique<OverwriteUserPresetOverlay> ("OVERWRITE USER PRESET", paramController));
            break;

        case MenuIds::deleteUserPreset:
        {
            auto dialog = std::make_unique<DeleteUserPresetOverlay> ("DELETE USER PRESET");

            {
                // Slot and name are read under one lock so that both belong to the same preset.
                // The dialog keeps them as they were when it opened.
                const juce::ScopedLock lock (paramController->getLock());
                dialog->presetSlot = manager.currentSlot;
                dialog->presetName = manager.currentState().name;
            }

            showOverlayInDialog (std::move (dialog));
            break;
        }

        case MenuIds::copyState:
            copyStateToClipboard();
            break;

        case MenuIds::pasteState:
            pasteStateFromClipboard();
            break;

        case MenuIds::shareState:
            showOverlayInDialog (SharePresetOverlay::open (getStateText()));
            break;

        case MenuIds::overwriteDefaultPreset:
            showOverlayInDialog (std::make_unique<OverwriteDefaultPresetOverlay> ("OVERWRITE DEFAULT PRESET"));
            break;

        case MenuIds::revertDefaultPreset:
            showOverlayInDialog (std::make_unique<RevertDefaultPresetOverlay> ("REVERT DEFAULT PRESET"));
            break;

        case MenuIds::scale100: setUIScale (1.0f); break;
        case MenuIds::scale125: setUIScale (1.25f); break;
        case MenuIds::scale150: setUIScale (1.5f); break;

        case MenuIds::renameInstance:
            showOverlayInDialog (std::make_unique<EditInstanceNameOverlay> ("RENAME INSTANCE", &processor));
            break;

        default:
            break;
    }
}

//==============================================================================
juce::String VeltmoorEditor::getStateText()
{
    // Copying and sharing both take their text from here, so they give the same text for the same
    // state.
    return StateText::write (*paramController);
}

void VeltmoorEditor::copyStateToClipboard()
{
    clipboard->copyText (getStateText());
}

void VeltmoorEditor::pasteStateFromClipboard()
{
    pasteStateText (clipboard->getText());
}

// The paste is one undo step: the values, name and string states it replaced.
void VeltmoorEditor::pasteStateText (const juce::String& text)
{
    // The text is read in full before anything is touched: if it can't be read, the values, the
    // undo history and the presets stay as they are.
    const auto pasted = StateText::read (*paramController, text);

    if (! pasted)
        return;

    {
        const juce::ScopedLock lock (paramController->getLock());
        auto& manager = paramController->getManager();

        if (paramController->historyEnabled)
        {
            // The history needs the old values, so they are collected and pushed before applyState
            // replaces them. With the history off, the paste can't be undone.
            std::vector<double> values ((size_t) manager.size());

            for (int i = 0; i < manager.size(); ++i)
                values[(size_t) i] = manager.getParameter (i).getValue();

            paramController->getHistory().pushPresetValues (manager.currentState().name, values, manager.currentStrings);
            // Makes the next tick renew the undo and redo tooltips.
            paramController->historyChanged = true;
        }

        manager.applyState (pasted->state);
        // Both flags are worked out from the new state, so they must follow applyState. The tick
        // reads them to enable the preset box's reset and the A/B copy buttons.
        paramController->presetModified = manager.isCurrentPresetModified();
        paramController->abStatesEqual = manager.abStatesEqual();
    }

    // The lock taken above has been released here, so the processor and the host are not called
    // while this method holds it.
    processor.flushParameterChanges();
    processor.notifyParametersChanged();

    // A text without a preset name changes only the current state; one with a name also goes on to
    // create a user preset.
    if (pasted->presetName.isEmpty())
        return;
    const auto outcome = PresetDecisions::createUserPreset (*paramController, pasted->presetName);
    // The host was already told of the values, so it is told again only if a preset was really
    // created.
    if (outcome == PresetDecisions::Outcome::changed)
        processor.notifyParametersChanged();
    else if (outcome == PresetDecisions::Outcome::notWritten)
        tellPresetsFileNotWritten (true);
}
