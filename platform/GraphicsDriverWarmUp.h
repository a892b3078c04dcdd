#pragma once

#include <atomic>
#include <thread>

namespace platform
{
// Loads the OpenGL driver and sets up its shader compiler on a thread of its own, on an X
// connection of its own, so that the first OpenGL view need not: JUCE loads the driver
// when it creates a view's first context, on the message thread and holding the X
// display, and the driver sets up its compiler at the first program it builds (on
// software GL together a few hundred milliseconds). A context of a pixel, in which one
// small program was built and drawn, is kept while this object lives, and with it the
// driver; JUCE's own connection then finds both ready. Without an X display it does
// nothing. Held by a juce::SharedResourcePointer, so one warm-up serves every editor.
class GraphicsDriverWarmUp
{
public:
    GraphicsDriverWarmUp();
    // Waits for the warm-up to finish, then lets go of the driver.
    ~GraphicsDriverWarmUp();

    // Whether the driver has been loaded (tests and benchmarks).
    bool isWarm() const { return warm; }

private:
    void run();

    void* display = nullptr;
    int screen = 0;
    void* context = nullptr;   // kept while this lives
    unsigned long surface = 0; // its drawable, a pixel
    std::atomic<bool> warm { false };
    std::thread thread;
};
} // namespace platform
