// What the microscope costs the editor on this machine's OpenGL: the time from showing the
// view to its first drawn frame (and within it, the wait for the context and our own start
// of it) and the memory the view adds while shown and keeps after it
// is hidden, and while the view follows the play head (as "Read" does) and zooms, the
// message thread's longest stall (and its own CPU time within it), the frame rate and the
// heap allocations a frame makes on the render thread, all of them and those outside the
// OpenGL driver. Arguments: the UI scale in percent.

#include <cmath>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>

#include <benchmark/benchmark.h>

#include "MicroscopeBenchGroove.h"
#include "product/microscope/MicroscopeComponent.h"
#include "support/RealtimeGuard.h"

using namespace juce::gl;

namespace
{
// The process's resident size in MB.
double residentMegabytes()
{
    std::ifstream statm ("/proc/self/statm");
    double pages = 0.0, resident = 0.0;
    statm >> pages >> resident;
    return resident * 4096.0 / (1024.0 * 1024.0);
}

void pump (const std::function<bool()>& done, int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

// The microscope, timing its own part of a context's start (the shader programs and the
// buffers) and the first frames after it. The rest of the wait for the context is JUCE's
// and the driver's.
struct TimedMicroscope : MicroscopeComponent
{
    void initialise() override
    {
        initialiseStartMs = juce::Time::getMillisecondCounterHiRes();
        MicroscopeComponent::initialise();
        initialiseEndMs = juce::Time::getMillisecondCounterHiRes();
        framesSinceInitialise = 0;
    }

    void render() override
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        MicroscopeComponent::render();
        const auto frame = (size_t) framesSinceInitialise.load();
        if (frame < frameStartMs.size())
        {
            frameStartMs[frame] = start;
            frameEndMs[frame] = juce::Time::getMillisecondCounterHiRes();
        }
        ++framesSinceInitialise;
    }

    std::atomic<double> initialiseStartMs { 0.0 }, initialiseEndMs { 0.0 };
    // The first frames after the context's start: their start and end on the render thread.
    std::array<std::atomic<double>, 2> frameStartMs {}, frameEndMs {};
    std::atomic<int> framesSinceInitialise { 0 };
};

// The microscope on a page in a window at the inspection page's size for a UI scale, with
// a 4 s groove stretch and the play-head position below it; the centre pixel of a frame
// tells a drawn scene from the clear colour.
struct Stage
{
    explicit Stage (float scale)
    {
        const auto sc = [scale] (int x) { return juce::roundToInt ((float) x * scale); };
        microscope.displayLookup = [] (const juce::Component&) { return std::pair { 96.0, 1.0 }; };
        microscope.uiScale = scale;
        microscope.setLightColours (juce::Colour (0xfffff4e0), juce::Colour (0xffe0ecff));
        microscope.frameStartHook = [this]
        {
            const std::lock_guard<std::mutex> guard (lock);
            if (countAllocations)
                allocationGuard.emplace();
        };
        microscope.frameHook = [this] { frameEnded(); };
        window.setBounds (0, 0, sc (614), sc (521));
        window.addAndMakeVisible (page);
        page.setBounds (window.getLocalBounds());
        page.addAndMakeVisible (microscope);
        microscope.setBounds (sc (7), sc (6), sc (600), sc (479));
        page.addAndMakeVisible (position);
        position.setBounds (sc (7), sc (491), sc (200), sc (24));

        auto points = fourSecondsOfGroove();
        const auto count = points.size();
        microscope.discSizeIndex = 2;
        microscope.discRadius = 0.15f;
        microscope.setGroovePoints (std::move (points), count, 44100.0, 0.0);
        microscope.updateView (false, true);
        microscope.focusOnTime (0.5, 4.0);
    }

    ~Stage()
    {
        microscope.frameStartHook = microscope.frameHook = nullptr;
        window.removeFromDesktop();
    }

    // Render thread, at the end of each frame: the allocations of the render callback, and
    // while a show waits for it, whether the frame shows the scene. (Reading pixels back
    // finishes the frame inside the callback, so it is done only while waiting.)
    void frameEnded()
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (allocationGuard)
        {
            const auto counts = allocationGuard->stop();
            allocations += counts.allocations;
            ourAllocations += testsupport::allocationsOutsideTheDriver (counts);
            allocationGuard.reset();
            ++countedFrames;
        }
        if (! waitingForScene)
            return;
        std::uint8_t rgba[4] = {};
        const auto s = microscope.openGLContext.getRenderingScale();
        glReadPixels (juce::roundToInt (microscope.getWidth() * s / 2), juce::roundToInt (microscope.getHeight() * s / 2), 1, 1,
                      GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        if (std::abs (rgba[0] - 35) > 2 || std::abs (rgba[1] - 35) > 2)
        {
            drawnFrames++;
            sceneFrame = microscope.framesSinceInitialise;
            waitingForScene = false;
        }
    }

    int drawn()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return drawnFrames;
    }

    // Milliseconds from making the page visible to the first frame that shows the scene;
    // of them, those before the context started, those of its start in our code, the first
    // frame (blank), the wait between it and the next (JUCE's buffer swap), and the frame
    // that shows the scene (the driver compiles the programs' code at their first draw).
    struct Opening
    {
        double total, contextMs, initialiseMs, blankFrameMs, swapMs, sceneFrameMs;
        int sceneFrame;
    };

    Opening show()
    {
        const auto before = drawn();
        {
            const std::lock_guard<std::mutex> guard (lock);
            waitingForScene = true;
        }
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (! window.isOnDesktop())
        {
            window.addToDesktop (0);
            window.setVisible (true);
        }
        page.setVisible (true);
        // The frame that showed the scene has also been timed once it has returned.
        pump ([&] { return drawn() > before && microscope.framesSinceInitialise >= 2; }, 60000);
        const auto& m = microscope;
        const std::lock_guard<std::mutex> guard (lock);
        return { juce::Time::getMillisecondCounterHiRes() - start,
                 m.initialiseStartMs - start,
                 m.initialiseEndMs - m.initialiseStartMs,
                 m.frameEndMs[0] - m.frameStartMs[0],
                 m.frameStartMs[1] - m.frameEndMs[0],
                 m.frameEndMs[1] - m.frameStartMs[1],
                 sceneFrame };
    }

    void hide()
    {
        page.setVisible (false);
        pump ([] { return false; }, 300);
    }

    // Waits until the textures are in and no frame comes any more.
    void settle()
    {
        pump ([&] { return microscope.textures.complete(); }, 30000);
        int last = -1;
        pump ([&]
        {
            const auto now = microscope.framesRendered.load();
            const auto still = now == last;
            last = now;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
            return still;
        }, 30000);
    }

    juce::Component window, page;
    TimedMicroscope microscope;
    // The play-head position the page shows under the view, painted into the window as the
    // view follows.
    juce::Label position;
    std::mutex lock;
    int drawnFrames = 0;
    int sceneFrame = 0; // the frame after the context's start that first showed the scene
    bool waitingForScene = false;
    bool countAllocations = false;
    std::optional<testsupport::RealtimeGuard> allocationGuard;
    std::int64_t allocations = 0;
    std::int64_t ourAllocations = 0; // not made inside the OpenGL driver's own calls
    int countedFrames = 0;
};

// A 1 ms timer on the message thread: the longest gap between two of its calls is the
// message thread's longest stall. (A message that posts itself again would keep JUCE's
// dispatch loop from ever returning.)
struct Heartbeat : juce::Timer
{
    void beat() { startTimer (1); }

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        const auto busy = threadCpuMilliseconds();
        if (last > 0.0 && now - last > longest)
        {
            longest = now - last;
            busyInLongest = busy - lastBusy;
        }
        last = now;
        lastBusy = busy;
    }

    static double threadCpuMilliseconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    double last = 0.0, longest = 0.0;
    // The message thread's own CPU time within the longest stall: the rest of it the thread
    // waited (for a lock, the X server, or a core on a loaded machine).
    double lastBusy = 0.0, busyInLongest = 0.0;
};

void BM_MicroscopeOpen (benchmark::State& state)
{
    Stage stage ((float) state.range (0) / 100.0f);
    Stage::Opening first {}, again {};
    double before = 0.0, shown = 0.0, hidden = 0.0;
    // The view is opened a moment after the editor, as a user does.
    pump ([] { return false; }, 1500);
    for (auto _ : state)
    {
        before = residentMegabytes();
        first = stage.show();
        stage.settle();
        shown = residentMegabytes();
        stage.hide();
        hidden = residentMegabytes();
        again = stage.show();
        stage.settle();
    }
    const auto report = [&state] (const std::string& prefix, const Stage::Opening& o)
    {
        state.counters[prefix + "OpenMs"] = o.total;
        state.counters[prefix + "ContextMs"] = o.contextMs;
        state.counters[prefix + "InitialiseMs"] = o.initialiseMs;
        state.counters[prefix + "BlankFrameMs"] = o.blankFrameMs;
        state.counters[prefix + "SwapMs"] = o.swapMs;
        state.counters[prefix + "SceneFrameMs"] = o.sceneFrameMs;
        state.counters[prefix + "SceneFrame"] = o.sceneFrame;
    };
    report ("first", first);
    report ("reopen", again);
    state.counters["shownAddsMB"] = shown - before;
    state.counters["hiddenKeepsMB"] = hidden - before;
}
BENCHMARK (BM_MicroscopeOpen)->Arg (100)->Arg (125)->Arg (150)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();

// Three seconds of "Read" following the play head at the editor's 30 Hz tick, with a wheel
// zoom from 32 to about 4000 in the first second.
void BM_MicroscopeAnimate (benchmark::State& state)
{
    Stage stage ((float) state.range (0) / 100.0f);
    stage.show();
    stage.settle();
    Heartbeat heartbeat;
    double seconds = 0.0;
    int frames = 0;
    for (auto _ : state)
    {
        {
            const std::lock_guard<std::mutex> guard (stage.lock);
            stage.countAllocations = true;
        }
        const auto framesBefore = stage.microscope.framesRendered.load();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        heartbeat.beat();
        for (int tick = 0; tick < 90; ++tick)
        {
            const auto due = start + tick * 1000.0 / 30.0;
            pump ([] { return false; }, (int) std::max (0.0, due - juce::Time::getMillisecondCounterHiRes()));
            if (tick < 27)
                stage.microscope.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f,
                                                                   0.0f, 0.0f, 0.0f, 0.0f, &stage.microscope, &stage.microscope,
                                                                   juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1,
                                                                   false),
                                                 juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
            stage.microscope.focusOnTime (0.5 + tick / 30.0, 4.0);
            stage.position.setText (juce::String (0.5 + tick / 30.0, 2) + " s", juce::dontSendNotification);
        }
        seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        heartbeat.stopTimer();
        frames = stage.microscope.framesRendered.load() - framesBefore;
        const std::lock_guard<std::mutex> guard (stage.lock);
        stage.countAllocations = false;
    }
    state.counters["longestStallMs"] = heartbeat.longest;
    state.counters["busyInStallMs"] = heartbeat.busyInLongest;
    state.counters["fps"] = frames / seconds;
    state.counters["zoom"] = stage.microscope.zoom;
    const std::lock_guard<std::mutex> guard (stage.lock);
    state.counters["allocationsPerFrame"] = stage.countedFrames > 0 ? (double) stage.allocations / stage.countedFrames : 0.0;
    state.counters["ourAllocationsPerFrame"]
        = stage.countedFrames > 0 ? (double) stage.ourAllocations / stage.countedFrames : 0.0;
}
BENCHMARK (BM_MicroscopeAnimate)->Arg (100)->Arg (125)->Arg (150)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
} // namespace
