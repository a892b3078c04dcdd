#pragma once

#include <memory>

#include "framework/overlays/VMRDialog.h"

// The editor's one dialog: shows a WindowOverlay in a VMRDialog centred on the editor,
// closes the window when that overlay asks to be closed or its close button is pressed,
// and keeps the overlay after the window is gone, because the overlay's action messages
// (delivered to the editor's action listener) are read from it. Only the dialog's own
// overlay closes the dialog: a banner or any other broadcaster never does.
class OverlayDialogHost : private juce::ChangeListener, private VMRDialog::Listener
{
public:
    // editor: the component the dialog is centred on; actions: where the overlay's
    // action messages go. Both outlive the host.
    OverlayDialogHost (juce::Component& editor, juce::ActionListener& actions);
    // The window goes first, then the overlay it showed.
    ~OverlayDialogHost() override;

    // Deletes the open window and the previous overlay, then shows overlay at scale.
    void show (std::unique_ptr<WindowOverlay> overlay, float scale);
    // A new UI scale for the open window and its overlay.
    void setScale (float scale);
    // Deletes the open window; the overlay stays until the next show or the host's end.
    void closeDialog();
    // Shows the last overlay again as the user left it (a name typed into it stays), in
    // a new window once the close it asked for is done; nothing when there is none.
    void showAgain (float scale);

    WindowOverlay* getOverlay() const { return overlay.get(); }
    VMRDialog* getDialog() const { return dialog.get(); }

private:
    void openWindow (float scale);
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void dialogClosed (VMRDialog*) override { closeDialog(); }

    juce::Component& editor;
    juce::ActionListener& actions;
    std::unique_ptr<WindowOverlay> overlay;
    std::unique_ptr<VMRDialog> dialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverlayDialogHost)
};
