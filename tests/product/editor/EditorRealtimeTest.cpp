#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "EditorDriver.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/HostRender.h"
#include "support/RealtimeGuard.h"

// With the editor open and each of its views shown in turn, the audio thread in
// steady state allocates nothing and never waits on a lock: the editor's frames take
// their data without holding the audio thread up.
TEST (EditorRealtime, AudioThreadStaysRealtimeWhileTheEditorShowsEveryView)
{
    using Editor = VmrGravoraVeAudioProcessorEditor;
    VmrGravoraVeAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    auto editor = editordriver::openOnDesktop<Editor> (processor);

    std::atomic<int> phase { 0 }; // 0 warming up, 1 measuring, 2 done
    testsupport::RealtimeCounts counts;
    long measuredBlocks = 0;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (9);
        const auto render = [&]
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, (random.nextFloat() - 0.5f) * 0.5f);
            testsupport::renderAsHost (processor, buffer, midi);
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        };

        while (phase == 0)
            render();

        testsupport::RealtimeGuard guard;
        while (phase == 1)
        {
            render();
            ++measuredBlocks;
        }
        counts = guard.stop();
    });

    // Every view once before measuring: first visits may set up what they keep.
    for (int view = 0; view < editordriver::viewCount; ++view)
    {
        editordriver::showView (*editor, view);
        editordriver::pump (200);
    }
    editordriver::showView (*editor, 0);
    editordriver::pump (200);

    phase = 1;
    for (int round = 0; round < 2; ++round)
        for (int view : { 1, 2, 0 })
        {
            editordriver::showView (*editor, view);
            editordriver::pump (300);
        }
    phase = 2;
    audio.join();

    EXPECT_GT (measuredBlocks, 100);
    EXPECT_GT (editor->getTickCount(), 20);
    EXPECT_TRUE (counts.isClean()) << counts.allocations << " allocations, " << counts.deallocations
                                   << " deallocations, " << counts.mutexLocks << " blocking locks";
}
