/*
 * Measures how fast the microscope redraws, once with a groove and once with a coarse disc model.
 * Each benchmark opens a window, loads its points, waits until frames stop coming by themselves,
 * and then requests one frame per iteration. The waits pump the message loop and watch the
 * microscope's frame counter.
 */
#include <cmath>

#include <benchmark/benchmark.h>

#include "MicroscopeBenchGroove.h"
#include "product/microscope/MicroscopeComponent.h"

namespace
{
constexpr int width = 900, height = 719;

void pump (const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

// The microscope in a window of the page's largest size, its first frames drawn.
struct Window
{
    Window()
    {
        microscope.displayLookup = [] (const juce::Component&) { return std::pair { 96.0, 1.0 }; };
        microscope.setLightColours (juce::Colour (0xfffff4e0), juce::Colour (0xffe0ecff));
        window.setBounds (0, 0, width, height);
        window.addAndMakeVisible (microscope);
        microscope.setBounds (window.getLocalBounds());
        window.addToDesktop (0);
        window.setVisible (true);
        pump ([this] { return microscope.framesRendered >= 2; }, 10000);
    }

    ~Window() { window.removeFromDesktop(); }

    // One frame on request: a small turn of the disc that the frame snaps to.
    void drawOneFrame (int frame)
    {
        // The count is read before the request, so a frame that finishes at once still ends the
        // wait.
        const auto before = microscope.framesRendered.load();
        microscope.discRotation.current = microscope.discRotation.target = 0.001 * (frame % 100);
        microscope.discRotation.snapped = true;
        microscope.requestFrame();
        pump ([&] { return microscope.framesRendered > before; }, 5000);
    }

    // Members are destroyed in reverse order, so the microscope goes before the window that holds
    // it as a child.
    juce::Component window;
    MicroscopeComponent microscope;
};

void settle (Window& w)
{
    // No frame count is -1, so the first pass cannot pass for still; two passes 200 ms or more
    // apart must see the same count.
    int last = -1;
    pump ([&]
    {
        const auto now = w.microscope.framesRendered.load();
        const auto still = now == last;
        last = now;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        return still;
    }, 20000);
}

void renderFrames (benchmark::State& state, Window& w)
{
    settle (w);
    int frame = 0;
    for (auto _ : state)
        w.drawOneFrame (frame++);
    // The rate divides the iterations by the elapsed time: 100 frames in 2 s give 50.
    state.counters["fps"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

void BM_MicroscopeGrooveFrames (benchmark::State& state)
{
    Window w;
    auto points = fourSecondsOfGroove();
    // The size is taken first because the vector is moved from in the call below.
    const auto count = points.size();
    w.microscope.discSizeIndex = 2;
    w.microscope.discRadius = 0.15f;
    w.microscope.zoom = 600.0f;
    w.microscope.setGroovePoints (std::move (points), count, 44100.0, 0.0);
    w.microscope.updateView (false, true);
    w.microscope.focusOnTime (2.0, 4.0);
    renderFrames (state, w);
}
// Wall-clock time is needed here, since the message thread mostly waits for a frame and its CPU
// time would miss that.
BENCHMARK (BM_MicroscopeGrooveFrames)->Iterations (100)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_MicroscopeDiscModelFrames (benchmark::State& state)
{
    Window w;
    constexpr int sidePoints = 20 * 60 * 195;
    // The radius is computed in double from left to right, so no integer division occurs: i =
    // 117000 gives 0.146 - 0.04 = 0.106.
    std::vector<CoarseModelPoint> points;
    for (int i = 0; i < sidePoints; ++i)
        points.push_back ({ 0.146 - 0.08 * i / sidePoints, 2e-5 * std::abs (std::sin (i * 0.0004)), 1e-6, 6.5e-5, 0.1, 2e-5 });
    w.microscope.grooveMode = false;
    w.microscope.discSizeIndex = 2;
    w.microscope.discRadius = 0.15f;
    w.microscope.zoom = 10.0f;
    w.microscope.setCoarseModelPoints (std::move (points));
    w.microscope.updateView (false, true);
    w.microscope.focusOnTime (600.0, 1200.0);
    renderFrames (state, w);
}
BENCHMARK (BM_MicroscopeDiscModelFrames)->Iterations (100)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
