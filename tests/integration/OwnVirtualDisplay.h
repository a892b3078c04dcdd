#pragma once

#include <juce_core/juce_core.h>

namespace integration
{
// An X server of the test's own (Xvfb, on a display number it picks itself with
// -displayfd), which the test may stop at any moment, as an ssh -X session or a desktop
// session ends; stopped when dropped.
class OwnVirtualDisplay
{
public:
    OwnVirtualDisplay();
    ~OwnVirtualDisplay();

    // ":" and its number, for DISPLAY; empty where Xvfb could not be started.
    const juce::String& name() const { return display; }

    // Ends the server and waits until it has gone.
    void stop();

private:
    int pid = -1;
    juce::String display;

    JUCE_DECLARE_NON_COPYABLE (OwnVirtualDisplay)
};
} // namespace integration
