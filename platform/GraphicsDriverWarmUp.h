#pragma once

#include <atomic>
#include <thread>

namespace platform
{
// Loads the OpenGL driver and sets up its shader compiler on a thread of its own, on an X
// connection of its own, so that the first OpenGL view need not: JUCE loads the driver
// when it creates a view's first context, on the message thread and holding the X
// display, and the driver sets up its compiler at the first program it builds (on
// software GL together a few hundred milliseconds). It builds and draws one small
// program in a context of a pixel, then lets go of the context and its connection: what
// the driver loaded and set up stays with the process, for JUCE's own connection to find
// ready. Without an X display it does nothing. Held by a juce::SharedResourcePointer, so
// one warm-up serves every editor.
class GraphicsDriverWarmUp
{
public:
    GraphicsDriverWarmUp();
    // Waits for the warm-up to finish.
    ~GraphicsDriverWarmUp();

    // Whether the driver has been loaded (tests and benchmarks).
    bool isWarm() const { return warm; }

private:
    void run();

    void* display = nullptr;
    int screen = 0;
    std::atomic<bool> warm { false };
    std::thread thread;
};
} // namespace platform
