#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "PacedAudio.h"
#include "product/editor/EditorDriver.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/RepaintRecorder.h"

// What one frame of the main page costs while audio plays: the area the frame's tick
// asks to repaint (as the window would collect it for its next paint) and the time the
// software renderer takes to paint just that area. Needs a display (run under xvfb-run).
namespace
{
using Editor = VmrGravoraVeAudioProcessorEditor;
using Clock = std::chrono::steady_clock;
constexpr auto framePeriod = std::chrono::milliseconds (40);

void BM_MainPageRepaint (benchmark::State& state)
{
    const auto scale = (float) state.range (0) / 100.0f;
    VmrGravoraVeAudioProcessor processor;
    editorbench::PacedAudio audio (processor);
    const auto editor = editordriver::openOnDesktop<Editor> (processor);
    editor->setUIScale (scale);
    editordriver::showView (*editor, 0);
    editordriver::pump (1000);

    auto& recorder = testsupport::RepaintRecorder::attachTo (*editor);
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
    double pixels = 0.0, paintMs = 0.0, tickMs = 0.0;
    auto next = Clock::now();

    for (auto _ : state)
    {
        next += framePeriod;
        std::this_thread::sleep_until (next);
        recorder.clear();

        const auto start = Clock::now();
        editor->editorTick();
        const auto ticked = Clock::now();
        juce::RectangleList<int> dirty;
        for (const auto& area : recorder.areas)
            dirty.add (area);
        juce::Graphics g (image);
        if (g.reduceClipRegion (dirty))
            editor->paintEntireComponent (g, true);

        for (const auto& area : dirty)
            pixels += (double) area.getWidth() * area.getHeight();
        tickMs += std::chrono::duration<double, std::milli> (ticked - start).count();
        paintMs += std::chrono::duration<double, std::milli> (Clock::now() - ticked).count();
    }

    const auto frames = (double) state.iterations();
    state.counters["repainted%"] = pixels / frames / (editor->getWidth() * editor->getHeight()) * 100.0;
    state.counters["repaintedKpx"] = pixels / frames / 1000.0;
    state.counters["tickMs"] = tickMs / frames;
    state.counters["paintMs"] = paintMs / frames;
}

BENCHMARK (BM_MainPageRepaint)->ArgName ("scale")->Arg (100)->Arg (125)->Arg (150)->Iterations (100)->UseRealTime()->Unit (benchmark::kMillisecond);
} // namespace
