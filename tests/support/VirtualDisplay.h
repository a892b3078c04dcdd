#pragma once

namespace testsupport
{
// A virtual display without a window manager lacks the window-manager atoms, and JUCE
// then sets its windows' protocols under atom 0, which the X server refuses by ending the
// process. Creates those atoms on the display named by DISPLAY, if any, and keeps a
// connection open so that the server does not reset and forget them. Call before JUCE
// opens the display.
void prepareVirtualDisplay();
} // namespace testsupport
