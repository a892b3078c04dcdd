#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// JUCE's asynchronous alert boxes and its own file chooser box, made to stay above the
// window they belong to. On X11 JUCE gives such a window the always-on-top style only
// while another window of the process has it, and a host's plug-in window (Ardour's) then
// covers it: the box seems never to open.
namespace InFront
{
// Keeps window, a desktop window not yet shown, in front of the top-level window that
// holds owner, and of no other: a window always on top would stay above every program.
// Without an owner, or where that cannot be, it stays on top of all windows instead.
void keepInFront (juce::Component& window, const juce::Component* owner);

// Shows the alert box options describe; their associated component, when given, places
// it, gives it its look and is the window it stays in front of. onResult gets the number of the button pressed, as with
// juce::AlertWindow::showAsync.
void showAlert (const juce::MessageBoxOptions& options, std::function<void (int)> onResult = {});

// Launches chooser as juce::FileChooser::launchAsync does.
void launchChooser (juce::FileChooser& chooser, int flags, std::function<void (const juce::FileChooser&)> onResult);
} // namespace InFront
} // namespace platform
