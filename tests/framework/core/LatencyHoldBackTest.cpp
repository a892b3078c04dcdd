#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HostedTestProcessor.h"
#include "ProcessorListenerLog.h"

using testprocessor::HostedProcessor;
using testprocessor::render;

namespace
{
using Wrapper = juce::AudioProcessor::WrapperType;

// Notes, for each latency the host is told, whether it was told on the message thread.
struct TellingThreadLog : ProcessorListenerLog
{
    void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
    {
        ProcessorListenerLog::audioProcessorChanged (processor, details);
        if (details.latencyChanged)
            onMessageThread.push_back (juce::MessageManager::existsAndIsCurrentThread());
    }

    std::vector<bool> onMessageThread;
};

juce::String describe (Wrapper wrapper, bool playing, bool offline)
{
    return juce::String (juce::AudioProcessor::getWrapperTypeDescription (wrapper)) + (playing ? " playing" : " stopped")
           + (offline ? " offline" : "");
}
} // namespace

// A change made while the host plays waits until its transport stops, then reaches the
// host from the one thread that tells it: the render call in LV2 and in an offline VST3
// render, the message loop elsewhere. The Standalone has no transport to wait for.
TEST (LatencyHoldBack, AChangeWaitsWhileTheHostPlaysAndReachesItOnceItStopsFromOneThread)
{
    struct Case
    {
        Wrapper wrapper;
        bool playing, offline;
        bool held, renderCallTells;
    };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, true, false, true, false },
        { juce::AudioProcessor::wrapperType_VST3, false, false, false, false },
        { juce::AudioProcessor::wrapperType_VST3, true, true, true, true },
        { juce::AudioProcessor::wrapperType_VST3, false, true, false, true },
        { juce::AudioProcessor::wrapperType_VST, true, false, true, false },
        { juce::AudioProcessor::wrapperType_VST, false, true, false, false },
        { juce::AudioProcessor::wrapperType_LV2, true, false, true, true },
        { juce::AudioProcessor::wrapperType_LV2, false, false, false, true },
        { juce::AudioProcessor::wrapperType_Standalone, true, false, false, false },
    };

    for (const auto& c : cases)
    {
        const auto label = describe (c.wrapper, c.playing, c.offline);
        HostedProcessor host (c.wrapper);
        host.processor.setNonRealtime (c.offline);
        host.playHead.hasTime = c.wrapper != juce::AudioProcessor::wrapperType_Standalone;
        auto& holdBack = host.processor.latencyHoldBack;
        TellingThreadLog log;
        host.processor.addListener (&log);
        host.playHead.playing = c.playing;
        render (host.processor);

        // The product's change comes from a render call's parameter dispatch.
        std::thread ([&] { host.processor.setLatencyDeferred (512); }).join();
        EXPECT_EQ (holdBack.latencyPending(), c.held) << label;
        EXPECT_EQ (holdBack.waitingLatency(), c.held ? std::optional<int> (512) : std::nullopt) << label;

        if (c.held)
        {
            for (int turn = 0; turn < 3; ++turn)
            {
                render (host.processor);
                holdBack.tellWhatIsDue();
            }
            // An LV2 host tells its transport only when it changes: the last answer stands.
            host.playHead.hasTime = false;
            render (host.processor);
            holdBack.tellWhatIsDue();
            EXPECT_EQ (host.processor.getLatencySamples(), 0) << label << ": told while the host plays";
            host.playHead.hasTime = true;
            host.playHead.playing = false;
        }

        // The transport stands still: the next render call, then the message loop's turn.
        std::thread ([&] { render (host.processor); }).join();
        EXPECT_EQ (host.processor.getLatencySamples(), c.renderCallTells ? 512 : 0) << label;
        holdBack.tellWhatIsDue();
        EXPECT_EQ (host.processor.getLatencySamples(), 512) << label;
        EXPECT_EQ (holdBack.toldLatency(), 512) << label;
        EXPECT_FALSE (holdBack.latencyPending()) << label;
        EXPECT_EQ (holdBack.waitingLatency(), std::nullopt) << label;
        EXPECT_EQ (log.onMessageThread, std::vector<bool> { ! c.renderCallTells }) << label;
        host.processor.removeListener (&log);
    }
}

// Changed and changed back while the host plays: nothing waits, and nothing new is told.
TEST (LatencyHoldBack, AChangeUndoneWhileTheHostPlaysLeavesNothingWaiting)
{
    HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    auto& holdBack = host.processor.latencyHoldBack;
    host.processor.setLatencyAtOnce (100);
    render (host.processor);
    host.processor.setLatencyDeferred (200);
    EXPECT_EQ (holdBack.waitingLatency(), std::optional<int> (200));
    host.processor.setLatencyDeferred (100);
    EXPECT_EQ (holdBack.waitingLatency(), std::nullopt);

    ProcessorListenerLog log;
    host.processor.addListener (&log);
    host.playHead.playing = false;
    render (host.processor);
    holdBack.tellWhatIsDue();
    EXPECT_EQ (log.processorChanges, 0);
    EXPECT_FALSE (holdBack.latencyPending());
    host.processor.removeListener (&log);
}

// A host that released the plug-in has stopped, whatever its play head said last: a change
// then reaches it at once, and one that waited is dropped (the next prepare tells the latency).
TEST (LatencyHoldBack, ReleasedTheHostIsToldAtOnce)
{
    HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    render (host.processor);
    host.processor.setLatencyDeferred (512);
    host.processor.releaseResources();
    EXPECT_EQ (host.processor.getLatencySamples(), 0);
    EXPECT_EQ (host.processor.latencyHoldBack.requestedLatency(), 0);
    host.processor.setLatencyDeferred (256);
    EXPECT_EQ (host.processor.getLatencySamples(), 256);
    EXPECT_EQ (host.processor.latencyHoldBack.toldLatency(), 256);
}
