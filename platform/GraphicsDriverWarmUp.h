#pragma once

#include <atomic>
#include <thread>

namespace platform
{
// Loads the OpenGL driver on a thread of its own, on an X connection of its own, so that
// the first OpenGL view need not: JUCE loads it when it creates a view's first context,
// on the message thread and holding the X display (on software GL, a few hundred
// milliseconds of linking the driver's compiler). The driver stays loaded while this
// object lives; JUCE's own connection then finds it loaded. Without an X display it does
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
    std::atomic<bool> warm { false };
    std::thread thread;
};
} // namespace platform
