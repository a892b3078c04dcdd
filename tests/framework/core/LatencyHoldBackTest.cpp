#include <atomic>
#include <chrono>
#include <functional>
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

juce::String describe (Wrapper wrapper, bool playing)
{
    return juce::String (juce::AudioProcessor::getWrapperTypeDescription (wrapper)) + (playing ? " playing" : " stopped");
}
} // namespace

// A change made while the host plays waits until its transport stops, then reaches the
// host from the one thread that tells it: the render call in LV2, the message loop elsewhere.
// The Standalone has no transport to wait for.
TEST (LatencyHoldBack, AChangeWaitsWhileTheHostPlaysAndReachesItOnceItStopsFromOneThread)
{
    struct Case
    {
        Wrapper wrapper;
        bool playing;
        bool held, renderCallTells;
    };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, true, true, false },
        { juce::AudioProcessor::wrapperType_VST3, false, false, false },
        { juce::AudioProcessor::wrapperType_VST, true, true, false },
        { juce::AudioProcessor::wrapperType_LV2, true, true, true },
        { juce::AudioProcessor::wrapperType_LV2, false, false, true },
        { juce::AudioProcessor::wrapperType_Standalone, true, false, false },
    };

    for (const auto& c : cases)
    {
        const auto label = describe (c.wrapper, c.playing);
        HostedProcessor host (c.wrapper);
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

// A host may wait inside the tell for another of its threads, which restarts its engine and
// so releases and prepares the plug-in: that thread must not wait for the tell in turn.
TEST (LatencyHoldBack, AHostThatPreparesAgainWhileItWaitsInTheTellGoesOn)
{
    HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    host.playHead.playing = false;
    auto& processor = host.processor;
    auto& holdBack = processor.latencyHoldBack;

    std::atomic<bool> restarted { false };
    bool restartedWhileWaiting = false;
    std::thread engine;
    holdBack.beforeTellHook = [&] {
        if (engine.joinable())
            return;
        engine = std::thread ([&] {
            processor.releaseResources();
            processor.prepareToPlay (48000.0, 512);
            processor.setLatencyAtOnce (3000);
            restarted = true;
        });
        // As the host waits for its engine; bounded, so that the test ends when it fails.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while (! restarted && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        restartedWhileWaiting = restarted;
    };
    render (processor); // the transport stands still
    processor.setLatencyDeferred (1500);
    holdBack.tellWhatIsDue();
    engine.join();
    holdBack.beforeTellHook = nullptr;

    EXPECT_TRUE (restartedWhileWaiting);
    EXPECT_EQ (processor.getLatencySamples(), 3000);
    EXPECT_EQ (holdBack.toldLatency(), 3000);
}

// The host learns of the message loop's tell and, inside it, restarts its engine on another
// thread and waits for it (as a host's restartComponent may): the engine releases and
// prepares the plug-in, reads the latency, and rolls the transport, in which the product
// asks for another latency. The prepare's latency reaches the host before the prepare
// returns, stays its latency while the transport rolls, and the later one waits for it.
TEST (LatencyHoldBack, APrepareDuringAnotherThreadsTellReachesTheHostBeforeItReturns)
{
    struct HostRestartingItsEngine : juce::AudioProcessorListener
    {
        explicit HostRestartingItsEngine (HostedProcessor& h) : host (h) {}

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (! details.latencyChanged || engineRan)
                return;
            engineRan = true;
            std::thread ([this] {
                auto& processor = host.processor;
                processor.releaseResources();
                processor.prepareToPlay (48000.0, 512);
                processor.setLatencyAtOnce (4354); // as the product's prepare tells its latency
                afterPrepare = processor.getLatencySamples();
                host.playHead.playing = true;
                render (processor);
                processor.setLatencyDeferred (2000);
            }).join();
        }
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

        HostedProcessor& host;
        bool engineRan = false;
        int afterPrepare = 0;
    };

    HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    host.playHead.playing = false;
    auto& processor = host.processor;
    auto& holdBack = processor.latencyHoldBack;
    HostRestartingItsEngine engine (host);
    processor.addListener (&engine);

    render (processor);
    processor.setLatencyDeferred (1000);
    holdBack.tellWhatIsDue(); // the message loop tells 1000, and the host restarts its engine
    ASSERT_TRUE (engine.engineRan);
    EXPECT_EQ (engine.afterPrepare, 4354) << "the host read an older latency after its prepare";
    EXPECT_EQ (processor.getLatencySamples(), 4354) << "while the transport rolls";
    EXPECT_EQ (holdBack.waitingLatency(), std::optional<int> (2000));

    host.playHead.playing = false;
    render (processor);
    holdBack.tellWhatIsDue();
    EXPECT_EQ (processor.getLatencySamples(), 2000);
    processor.removeListener (&engine);
}

// The message loop's turn reads the latency that is due; the host then releases and prepares
// the plug-in, which tells a newer one; then the turn tells what it read. Each time the host
// must keep the newer latency, the one the product has. The hook holds the turn between its
// read and its tell until the host has begun its release.
TEST (LatencyHoldBack, AReleaseAndPrepareDuringAMessageLoopTurnKeepTheirLatency)
{
    HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    host.playHead.playing = false;
    auto& processor = host.processor;
    auto& holdBack = processor.latencyHoldBack;

    std::atomic<bool> stop { false }, turnTelling { false };
    std::atomic<int> turnsEnded { 0 };
    const auto hostThread = std::this_thread::get_id();
    holdBack.beforeTellHook = [&] {
        if (std::this_thread::get_id() == hostThread)
            return;
        turnTelling = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    };
    std::thread turns ([&] {
        while (! stop)
        {
            holdBack.tellWhatIsDue();
            ++turnsEnded;
            std::this_thread::yield();
        }
    });
    const auto waitFor = [] (const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);
        while (! done() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    };

    int lost = 0;
    constexpr int rounds = 100;
    for (int round = 0; round < rounds; ++round)
    {
        render (processor); // the transport stands still
        turnTelling = false;
        processor.setLatencyDeferred (1000 + round);
        waitFor ([&] { return turnTelling.load(); });
        processor.releaseResources();
        processor.prepareToPlay (48000.0, 512);
        processor.setLatencyAtOnce (2000 + round); // as the product's prepare tells its latency
        const int ended = turnsEnded;
        waitFor ([&] { return turnsEnded > ended + 1; }); // a turn in flight has told
        lost += processor.getLatencySamples() != holdBack.requestedLatency() ? 1 : 0;
    }
    stop = true;
    turns.join();
    holdBack.beforeTellHook = nullptr;
    EXPECT_EQ (lost, 0) << "of " << rounds << " rounds the host kept a latency the product had replaced";
    EXPECT_EQ (holdBack.toldLatency(), 2000 + rounds - 1);
}
