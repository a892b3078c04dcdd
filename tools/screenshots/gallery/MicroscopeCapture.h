#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "product/microscope/MicroscopeComponent.h"

namespace gallery
{
// Reads the OpenGL microscope's frames back while it shows on the display, so that a
// picture of it, or of a page that holds it, shows the 3D view under its overlay.
// Made before the microscope first shows; it stops the microscope's context when it goes.
class MicroscopeCapture
{
public:
    explicit MicroscopeCapture (MicroscopeComponent& microscope);
    ~MicroscopeCapture();

    // Runs the message loop until the view has drawn with its textures and no frame has come
    // for a while.
    void waitUntilAtRest();

    // Paints the last frame (the overlay is drawn in it) over the microscope's place in g,
    // which paints the given ancestor of the microscope.
    void paintOver (juce::Graphics& g, juce::Component& ancestor);

private:
    juce::Image lastFrame();

    MicroscopeComponent& microscope;
    std::mutex frameLock;
    std::vector<std::uint8_t> pixels; // bottom row first, RGBA
    int frameWidth = 0, frameHeight = 0;
    double frameStartMs = 0.0; // OpenGL thread
    std::atomic<double> longestFrameMs { 0.0 };
    std::atomic<bool> drawing { false }; // a frame has started and not ended
};
} // namespace gallery
