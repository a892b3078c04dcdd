#include "framework/editor/StandaloneDialogLook.h"

namespace StandaloneDialogLook
{
namespace
{
// Process-wide and owned by no editor: a settings window may outlive the editor that
// gave it the look.
juce::LookAndFeel& plainLook()
{
    static juce::LookAndFeel_V4 look;
    return look;
}
} // namespace

void applyToOpenDialogs()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
            if (window->getName() == settingsTitle && &window->getLookAndFeel() != &plainLook())
            {
                window->setLookAndFeel (&plainLook());
                // JUCE gave the window the background of the look it opened with.
                window->setBackgroundColour (plainLook().findColour (juce::ResizableWindow::backgroundColourId));
            }
}
} // namespace StandaloneDialogLook
