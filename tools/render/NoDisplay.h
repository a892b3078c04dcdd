#pragma once

// The tool shows no window, and no part of it may hang on an X server: JUCE's message
// thread (the tool's own, and each loaded plug-in's) opens the display DISPLAY names even
// in a process that shows none, and when that server goes away (an ssh -X session or a
// desktop session ended) Xlib ends the process at once, past every cleanup, its staged
// output and temporary folder left behind.
namespace NoDisplay
{
// Points DISPLAY, for the tool and every plug-in it loads, at a name that Xlib refuses
// before it opens any connection; an unset or empty DISPLAY would be ":0.0" to a JUCE
// built without our patch. On the main thread, before any other starts.
void forThisProcess();
} // namespace NoDisplay
