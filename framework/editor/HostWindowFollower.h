#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// After a scale change in a host that wraps the editor's window (LV2 in a GTK host),
// watches for a while for the host stretching the editor back to the size it had, and
// then asks the host's window to take the editor's size. Message thread.
class HostWindowFollower : private juce::Timer
{
public:
    // Changes the host's window around a component by a number of pixels.
    using Resize = std::function<bool (juce::Component&, juce::Point<int>)>;

    explicit HostWindowFollower (juce::Component& editor);
    HostWindowFollower (juce::Component& editor, Resize resize);
    ~HostWindowFollower() override;

    // The editor has just taken size: watch for about two seconds.
    void follow (juce::Point<int> size);
    // One look: asks once when the editor's size differs from the size it took.
    void check();
    bool isWatching() const { return isTimerRunning(); }

private:
    void timerCallback() override { check(); }

    static constexpr int intervalMs = 100, looks = 20;
    juce::Component& editor;
    Resize resize;
    juce::Point<int> wanted;
    int looksLeft = 0;
};
