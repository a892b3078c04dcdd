#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace platform
{
// True while the component can be seen: it is showing, and the window it is in is mapped
// with all its ancestors. A host that closes, minimises or hides the window or tab an
// editor is embedded in unmaps one of them, which JUCE's own isShowing does not see.
bool isOnScreen (const juce::Component&);
} // namespace platform
