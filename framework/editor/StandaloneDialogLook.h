#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE's Standalone opens its audio settings in a window of its own, which takes the
// process-wide default look: the overlays' look, drawn for light panels, frames that
// window's labels in black and writes its combo boxes white on light grey. Such a window
// gets JUCE's own dark look instead, which its controls were made for.
namespace StandaloneDialogLook
{
// The title JUCE gives the Standalone's audio settings window.
inline const char* const settingsTitle = "Audio/MIDI Settings";

// Gives every settings window on the desktop that has no look of its own JUCE's look.
void applyToOpenDialogs();
} // namespace StandaloneDialogLook
