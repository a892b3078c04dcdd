#include <cmath>

#include <benchmark/benchmark.h>

#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/VirtualDisplay.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int frameSamples = 1920; // one frame of 40 ms (25 fps)

// The editor at 150 % on the desktop over a processor cutting a programme, so that every
// meter, the disc and the timeline move from frame to frame.
struct PlayingEditor
{
    PlayingEditor()
    {
        processor.controller.setStringStates ({ { "project_begin_time_sec", "0:00:00.000" },
                                                { "project_end_time_sec", "0:12:00.000" },
                                                { "markers", "0:00:04.000 0:00:30.000" } },
                                              false);
        editor.setUIScale (1.5f);
        editor.addToDesktop (0);
        editor.setVisible (true);
        processor.prepareToPlay (sampleRate, frameSamples);
    }

    ~PlayingEditor()
    {
        editor.removeFromDesktop();
        processor.releaseResources();
    }

    void renderFrame()
    {
        for (int i = 0; i < frameSamples; ++i, ++sample)
        {
            const double t = (double) sample / sampleRate;
            phase += juce::MathConstants<double>::twoPi * (110.0 + 90.0 * std::sin (t * 0.9)) / sampleRate;
            const auto level = (float) (0.4 + 0.3 * std::sin (t * 3.1));
            buffer.setSample (0, i, level * (float) std::sin (phase));
            buffer.setSample (1, i, level * (float) std::sin (phase + 0.3));
        }
        processor.processBlock (buffer, midi);
    }

    // Before the first window opens (the editor's message bubble is one).
    bool displayPrepared = (testsupport::prepareVirtualDisplay(), true);
    VmrGravoraVeAudioProcessor processor;
    VmrGravoraVeAudioProcessorEditor editor { processor };
    juce::AudioBuffer<float> buffer { 2, frameSamples };
    juce::MidiBuffer midi;
    std::int64_t sample = 0;
    double phase = 0.0;
};

// The message thread's share of one frame: the editor's tick, with the audio of the
// frame rendered between ticks outside the timing.
void BM_EditorFrameAt150Percent (benchmark::State& state)
{
    PlayingEditor playing;
    for (int i = 0; i < 10; ++i)
    {
        playing.renderFrame();
        playing.editor.editorTick();
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        playing.renderFrame();
        state.ResumeTiming();
        playing.editor.editorTick();
    }
}
BENCHMARK (BM_EditorFrameAt150Percent)->Unit (benchmark::kMicrosecond);
} // namespace
