#pragma once

#include <memory>

#include "support/FakeHostInfo.h"
#include "support/FakePlayHead.h"
#include "TestProcessor.h"

namespace testprocessor
{
// One render call, in which the processor reads the host's play head.
inline void render (juce::AudioProcessor& processor)
{
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
}

// The test processor in a host of the given wrapper, prepared, with a play head the test moves.
struct HostedProcessor
{
    explicit HostedProcessor (juce::AudioProcessor::WrapperType wrapper)
    {
        auto info = std::make_unique<testsupport::FakeHostInfo>();
        info->wrapper = wrapper;
        processor.setHostInfo (std::move (info));
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, 512);
    }

    // A change due while the transport stands still; then the transport starts and a later
    // change waits for it.
    void queueThenWaitWhilePlaying (int queued, int waiting)
    {
        processor.setLatencyDeferred (queued);
        playHead.playing = true;
        render (processor);
        processor.setLatencyDeferred (waiting);
    }

    testsupport::FakePlayHead playHead;
    TestProcessor processor;
};
} // namespace testprocessor
