/*
 * Copies each finished frame of a live OpenGL microscope into memory and paints the latest copy
 * into a juce::Graphics. Hooks on the microscope read the pixels as it renders, while the waiting
 * side runs the message loop until drawing settles. The pixels and their size change hands under
 * frameLock. Construct the capture, show the microscope, wait, then paint.
 */
#include "MicroscopeCapture.h"

namespace gallery
{
using namespace juce::gl;

namespace
{
// Tests done before each 10 ms slice and returns quietly at the deadline, so callers cannot tell
// success from a timeout.
void pump (const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}
} // namespace

MicroscopeCapture::MicroscopeCapture (MicroscopeComponent& m) : microscope (m)
{
    microscope.frameStartHook = [this]
    {
        drawing = true;
        frameStartMs = juce::Time::getMillisecondCounterHiRes();
    };
    microscope.frameHook = [this]
    {
        drawing = false;
        longestFrameMs = std::max (longestFrameMs.load(), juce::Time::getMillisecondCounterHiRes() - frameStartMs);
        const auto scale = microscope.openGLContext.getRenderingScale();
        const auto w = juce::roundToInt (microscope.getWidth() * scale), h = juce::roundToInt (microscope.getHeight() * scale);
        // Filled outside the lock and then swapped in, so lastFrame waits only for the swap.
        std::vector<std::uint8_t> frame ((size_t) (w * h * 4));
        glReadPixels (0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        const std::lock_guard<std::mutex> guard (frameLock);
        pixels.swap (frame);
        frameWidth = w;
        frameHeight = h;
    };
}

MicroscopeCapture::~MicroscopeCapture()
{
    // No frame may reach the hook once this is gone.
    microscope.openGLContext.detach();
    microscope.frameStartHook = microscope.frameHook = nullptr;
}

void MicroscopeCapture::waitUntilAtRest()
{
    pump ([&] { return microscope.framesRendered >= 2 && microscope.textures.complete(); }, 20000);
    microscope.waitForMeshes();
    // A software driver can take longer over a frame than a short pause lasts, and a frame
    // that builds a program longer than any before it: one still being drawn is no rest.
    int last = -1;
    // Rest means two successive tests with the same frame count and no frame in progress. Starting
    // last at -1 makes the first test fail, which forces at least one pause; with a longest frame
    // of 200 ms that pause is 600 ms.
    pump ([&]
    {
        const auto now = microscope.framesRendered.load();
        const auto still = now == last && ! drawing;
        last = now;
        if (! still)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (250, juce::roundToInt (3.0 * longestFrameMs)));
        return still;
    }, 30000);
}

juce::Image MicroscopeCapture::lastFrame()
{
    const std::lock_guard<std::mutex> guard (frameLock);
    if (frameWidth <= 0 || frameHeight <= 0)
        return {};
    juce::Image image (juce::Image::ARGB, frameWidth, frameHeight, true);
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth; ++x)
        {
            // OpenGL's rows start at the bottom: in a frame 100 high, y = 0 reads row 99. Alpha is
            // dropped, so the image is opaque.
            const auto* p = pixels.data() + ((size_t) (frameHeight - 1 - y) * (size_t) frameWidth + (size_t) x) * 4;
            image.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2]));
        }
    return image;
}

void MicroscopeCapture::paintOver (juce::Graphics& g, juce::Component& ancestor)
{
    const auto area = ancestor.getLocalArea (&microscope, microscope.getLocalBounds());
    const juce::Graphics::ScopedSaveState state (g);
    // The area is in the ancestor's coordinates, so the clip is set before the origin moves.
    g.reduceClipRegion (area);
    g.setOrigin (area.getPosition());
    // The frame holds the overlay: OpenGL draws it over the scene.
    if (const auto frame = lastFrame(); frame.isValid())
        g.drawImage (frame, microscope.getLocalBounds().toFloat());
    else
        microscope.paint (g);
}
} // namespace gallery
