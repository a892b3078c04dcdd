#include <algorithm>
#include <chrono>
#include <functional>

#include <benchmark/benchmark.h>

#include "PacedAudio.h"
#include "product/editor/EditorDriver.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

// The editor's cost on the message thread per frame, and the audio thread's worst block
// while the user works in the editor. Needs a display (run under xvfb-run).
namespace
{
using Editor = VmrGravoraVeAudioProcessorEditor;
using Processor = VmrGravoraVeAudioProcessor;
using Clock = std::chrono::steady_clock;
constexpr double framePeriodMs = 1000.0 / 25.0;

// An editor at a scale in a view, with audio rendering so that its meters have data.
struct OpenEditor
{
    OpenEditor (int view, float scale)
    {
        editor->setUIScale (scale);
        editordriver::showView (*editor, view);
        editordriver::pump (400);
    }

    Processor processor;
    editordriver::RenderThread audio { processor };
    std::unique_ptr<Editor> editor { editordriver::openOnDesktop<Editor> (processor) };
};

// One frame on the message thread: the tick, then the whole window painted by the
// software renderer the X11 window uses (the frame's upper bound: a frame repaints only
// what changed). Reports the tick alone and the whole frame as shares of the 40 ms period.
void BM_EditorFrame (benchmark::State& state)
{
    OpenEditor open ((int) state.range (0), (float) state.range (1) / 100.0f);
    auto& editor = *open.editor;
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    double tickMs = 0.0, totalMs = 0.0;

    for (auto _ : state)
    {
        const auto start = Clock::now();
        editor.editorTick();
        const auto ticked = Clock::now();
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        tickMs += std::chrono::duration<double, std::milli> (ticked - start).count();
        totalMs += std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }
    const auto share = [&] (double ms) { return ms / (double) state.iterations() / framePeriodMs * 100.0; };
    state.counters["tickPeriod%"] = share (tickMs);
    state.counters["framePeriod%"] = share (totalMs);
}

void frameArguments (benchmark::internal::Benchmark* b)
{
    for (int view = 0; view < editordriver::viewCount; ++view)
        for (int scale : { 100, 150 })
            b->Args ({ view, scale });
    b->ArgNames ({ "view", "scale" })->Unit (benchmark::kMillisecond)->UseRealTime()->MinTime (0.5);
}

BENCHMARK (BM_EditorFrame)->Apply (frameArguments);

//==============================================================================
struct EditorAction
{
    const char* name;
    std::function<void (Processor&, Editor&, int round)> run;
};

const EditorAction actions[] = {
    { "none (the machine's noise floor)", [] (Processor&, Editor&, int) {} },
    { "microscope", [] (Processor&, Editor& e, int round) { editordriver::showView (e, round % 2 == 0 ? 1 : 0); } },
    { "presetChange", [] (Processor&, Editor& e, int) { e.buttonClicked (&e.nextPresetButton); } },
    { "paste",
      [] (Processor&, Editor& e, int)
      {
          e.copyStateToClipboard();
          e.pasteStateFromClipboard();
      } },
    { "sideSwitch",
      [] (Processor& p, Editor&, int round) { p.setDataValue (ProcessorCommandId::SelectSide, round % 2); } },
};

// The slowest audio block while the action runs ten times on the message thread, in ms
// (the block lasts 5.33 ms at 256 frames and 48 kHz).
void BM_WorstBlockDuringEditorAction (benchmark::State& state)
{
    const auto& action = actions[state.range (0)];
    state.SetLabel (action.name);
    Processor processor;
    editorbench::PacedAudio audio (processor);
    auto editor = editordriver::openOnDesktop<Editor> (processor);
    processor.setDataValue (ProcessorCommandId::AddSide, 0.0);  // the one side becomes side A
    processor.setDataValue (ProcessorCommandId::AddSide, 60.0); // side B a minute in
    editordriver::pump (500);
    double worst = 0.0;

    for (auto _ : state)
    {
        audio.resetWorst();
        for (int round = 0; round < 10; ++round)
        {
            action.run (processor, *editor, round);
            editordriver::pump (100);
        }
        worst = std::max (worst, audio.worstMs());
    }
    state.counters["worstBlockMs"] = worst;
    state.counters["blockMs"] = 256.0 / 48.0;
}

BENCHMARK (BM_WorstBlockDuringEditorAction)->DenseRange (0, 4)->Iterations (3)->UseRealTime()->Unit (benchmark::kMillisecond);
} // namespace
