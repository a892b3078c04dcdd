/*
 * Keeps one overlay and at most one window showing it. The window refers to the overlay, so it is
 * deleted first wherever both go. Closing drops only the window, which lets showAgain open a new
 * one on the same overlay.
 */
#include "framework/overlays/OverlayDialogHost.h"

OverlayDialogHost::OverlayDialogHost (juce::Component& editorToCentreOn, juce::ActionListener& actionListener)
    : editor (editorToCentreOn), actions (actionListener)
{
}

OverlayDialogHost::~OverlayDialogHost()
{
    dialog.reset();
    overlay.reset();
}

void OverlayDialogHost::show (std::unique_ptr<WindowOverlay> newOverlay, float scale)
{
    dialog.reset();
    overlay = std::move (newOverlay);

    if (overlay != nullptr)
        openWindow (scale);
}

void OverlayDialogHost::showAgain (float scale)
{
    if (overlay == nullptr)
        return;

    // The overlay's own close request may still be on its way: it is done first.
    overlay->dispatchPendingMessages();
    // A pending close has reset the dialog by now; if none was pending, the open window stays.
    if (dialog == nullptr)
        openWindow (scale);
}

void OverlayDialogHost::openWindow (float scale)
{
    dialog = std::make_unique<VMRDialog> (*overlay, scale, &editor);
    dialog->centreAroundComponent (&editor, dialog->getWidth(), dialog->getHeight());
    // Reopening registers the same listeners again, which has no effect because the broadcasters
    // ignore duplicates.
    overlay->addChangeListener (this);
    overlay->addActionListener (&actions);
    dialog->addListener (this);
}

void OverlayDialogHost::setScale (float scale)
{
    if (dialog == nullptr)
        return;

    if (dialog->getScale() != scale)
        dialog->setScale (scale);

    // An open dialog implies an overlay, so no null check is needed.
    overlay->setScale (scale);
}

void OverlayDialogHost::closeDialog()
{
    dialog.reset();
}

void OverlayDialogHost::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == overlay.get())
        closeDialog();
}
