#pragma once

namespace testsupport
{
// A virtual display without a window manager lacks the window-manager atoms, and JUCE
// then sets its windows' protocols under atom 0, which the X server refuses by ending the
// process; without the window state atoms it writes no window state a test could read. Creates those atoms on the display named by DISPLAY, if any, and keeps a
// connection open so that the server does not reset and forget them. Call before JUCE
// opens the display. Returns whether a display could be opened.
bool prepareVirtualDisplay();

// What prepareVirtualDisplay returned.
bool hasDisplay();

// Said by tests that open windows when there is no display, in place of JUCE's crash. The
// display must not reset between its clients (xvfb-run's does by default), or a test that
// connects meanwhile is refused.
inline constexpr const char* noDisplayMessage =
    "these tests open windows and need a display: run scripts/test, or xvfb-run -a -s \"-noreset\" ctest";
} // namespace testsupport
