#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Wakes JUCE's message loop for window events left in the X library's queue. The loop
// reads window events only when the display's connection has bytes to read, but a call
// that waits for the server's answer reads the events that come before the answer into
// the library's queue, where they stay until more bytes arrive. An open pop-up menu asks
// for the pointer twenty times a second: a click on one of its rows, the pointer held
// still, then waited for seconds. Each tick, when that queue holds events, the server is
// asked to send the process an event of no meaning, and the loop reads them all.
class QueuedEventWaker final : private juce::Timer
{
public:
    QueuedEventWaker();
    ~QueuedEventWaker() override;

private:
    void timerCallback() override;

    unsigned long wakeWindow = 0; // an X window of the library's connection that no peer owns
};
