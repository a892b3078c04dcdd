#include "platform/InFront.h"

#include "platform/HostWindow.h"

namespace platform::InFront
{
void keepInFront (juce::Component& window, const juce::Component* owner)
{
    // Either style change makes the window again: the hint goes on the last one.
    window.setAlwaysOnTop (false);
    if (owner == nullptr || ! HostWindow::keepInFrontOf (window, *owner))
        window.setAlwaysOnTop (true);
}

void showAlert (const juce::MessageBoxOptions& options, std::function<void (int)> onResult)
{
    auto* owner = options.getAssociatedComponent();
    auto& look = owner != nullptr ? owner->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
    std::unique_ptr<juce::AlertWindow> box (look.createAlertWindow (
        options.getTitle(), options.getMessage(), options.getButtonText (0), options.getButtonText (1),
        options.getButtonText (2), options.getIconType(), options.getNumButtons(), owner));
    keepInFront (*box, owner);
    box->enterModalState (true, juce::ModalCallbackFunction::create ([onResult = std::move (onResult)] (int result) {
                              if (onResult)
                                  onResult (result);
                          }),
                          true);
    box.release();
}

void launchChooser (juce::FileChooser& chooser, int flags, std::function<void (const juce::FileChooser&)> onResult)
{
    // JUCE's chooser box takes the style when it is made if another window of the process
    // has it: a window that is never shown has it while the box is made.
    juce::Component witness;
    witness.setAlwaysOnTop (true);
    witness.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    chooser.launchAsync (flags, std::move (onResult));
}
} // namespace platform::InFront
