#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "HostedTestProcessor.h"
#include "LatencyLockProbe.h"
#include "ProcessorListenerLog.h"
#include "support/FakeHostInfo.h"
#include "support/FakePlayHead.h"
#include "support/RealtimeGuard.h"
#include "TestProcessor.h"

namespace
{
constexpr int plainCount = 23;
constexpr int priorityIndex = plainCount; // the last one, dispatched first
constexpr int dispatchCount = plainCount + 1;

std::unique_ptr<ParamManager> makeDispatchManager()
{
    auto manager = std::make_unique<ParamManager> (testproduct::info(), dispatchCount, 1, 0);

    for (int i = 0; i < dispatchCount; ++i)
        manager->setParameter (i, std::make_unique<Parameter> ("P" + juce::String (i), "", "", 2, "", 0.0, 1.0, 0.0,
                                                               i == priorityIndex ? Parameter::metaParameter : 0u));
    manager->fillSlotsFromLiveValues();
    manager->settleSlots();
    return manager;
}

// Logs every dispatch without allocating; onChanged lets a test chain changes.
class DispatchProcessor : public testprocessor::TestProcessor
{
public:
    DispatchProcessor() : TestProcessor (makeDispatchManager())
    {
        log.reserve (4096);
        updateAllDspParameters();
        clearLog();
    }

    void parameterChanged (int index) override
    {
        log.push_back (index);

        if (onChanged)
            onChanged (index);
    }

    void mark (int index) { parameter (index).setChangeBits (Parameter::dspChange); }
    void clearLog() { log.clear(); }

    std::vector<int> log;
    std::function<void (int)> onChanged;
};

std::vector<int> range (int first, int end)
{
    std::vector<int> indices;

    for (int i = first; i < end; ++i)
        indices.push_back (i);

    return indices;
}

// Holds the audio callback lock on another thread, as a render call does.
class RenderCall
{
public:
    explicit RenderCall (juce::AudioProcessor& processor)
        : thread ([this, &processor] {
              const juce::ScopedLock lock (processor.getCallbackLock());
              locked = true;

              while (! released)
                  std::this_thread::yield();

              if (inside)
                  inside();
          })
    {
        while (! locked)
            std::this_thread::yield();
    }

    // Runs work on the render thread, still under the lock, and ends the call.
    void finish (std::function<void()> work = {})
    {
        inside = std::move (work);
        released = true;
        thread.join();
    }

private:
    std::atomic<bool> locked { false }, released { false };
    std::function<void()> inside;
    std::thread thread;
};
} // namespace

//==============================================================================
TEST (ParameterDispatch, BudgetLimitsOnlyWhileTheTransportRuns)
{
    struct Case
    {
        int blockSize;
        bool running;
        int firstCall; // non-priority parameters dispatched by the first call
    };

    for (const auto& c : { Case { 512, true, 16 }, Case { 16, true, 20 }, Case { 512, false, 20 }, Case { 1024, true, 20 } })
    {
        DispatchProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, c.blockSize);

        if (c.running)
            processor.prepareToPlay (48000.0, c.blockSize);

        for (int i = 0; i < 20; ++i)
            processor.mark (i);

        processor.mark (priorityIndex);
        processor.clearLog();
        processor.controller.changeReasons = ParamController::parameterEdited;

        {
            const juce::ScopedLock lock (processor.getCallbackLock());
            processor.updateDspParameters();
        }

        auto expected = range (0, c.firstCall);
        expected.insert (expected.begin(), priorityIndex);
        EXPECT_EQ (processor.log, expected) << "block " << c.blockSize;
        EXPECT_EQ (processor.controller.changeReasons.load(), 0u);

        processor.clearLog();
        processor.updateDspParameters();
        EXPECT_EQ (processor.log, range (c.firstCall, 20)) << "block " << c.blockSize;
    }
}

TEST (ParameterDispatch, ChangesMadeByTheDspReachItInUpToThreePasses)
{
    struct Case
    {
        int links; // parameterChanged of k marks k - 1, this many times
        std::vector<int> firstCall, secondCall;
    };

    const Case cases[] = {
        { 0, { 10 }, {} },
        { 2, { 10, 9, 8 }, {} },
        { 3, { 10, 9, 8 }, { 7 } },
        { 5, { 10, 9, 8 }, { 7, 6, 5 } },
    };

    for (const auto& c : cases)
    {
        DispatchProcessor processor;
        processor.onChanged = [&] (int index) {
            if (index > 10 - c.links)
                processor.mark (index - 1);
        };

        processor.mark (10);
        processor.updateDspParameters();
        EXPECT_EQ (processor.log, c.firstCall) << c.links << " links";

        processor.clearLog();
        processor.updateDspParameters();
        EXPECT_EQ (processor.log, c.secondCall) << c.links << " links";
    }
}

TEST (ParameterDispatch, CompleteDispatchHasNoBudget)
{
    DispatchProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    for (int i = 0; i < dispatchCount; ++i)
        processor.mark (i);

    processor.clearLog();
    processor.updateAllDspParameters();

    auto expected = range (0, plainCount);
    expected.insert (expected.begin(), priorityIndex);
    EXPECT_EQ (processor.log, expected);
}

// While the audio thread renders, an edit reaches the host at once and the DSP
// through the audio thread's own dispatch: priority parameters after the next
// sub-block, others within parameter count x 32 frames.
TEST (ParameterDispatch, EditDuringRenderIsDispatchedByTheAudioThread)
{
    DispatchProcessor processor;
    ProcessorListenerLog host;
    processor.addListener (&host);
    processor.prepareToPlay (48000.0, 512);
    processor.clearLog();

    RenderCall render (processor);
    processor.setParameterValue (5, 0.75f);
    processor.setParameterValue (priorityIndex, 0.25f);

    EXPECT_TRUE (processor.log.empty());
    ASSERT_EQ (host.valueChanges.size(), 2u);
    EXPECT_EQ (host.valueChanges[0].hostIndex, 5);
    EXPECT_FLOAT_EQ (host.valueChanges[0].value, 0.75f);
    EXPECT_FALSE (processor.parameter (5).testChangeBits (Parameter::hostChange));

    std::vector<int> afterFirstSubBlock;
    int frames = 0;
    render.finish ([&] {
        processor.dispatchAfterSubBlock (32);
        afterFirstSubBlock = processor.log;
        frames = 32;

        while (processor.log.size() < 2 && frames <= dispatchCount * 32)
        {
            processor.dispatchAfterSubBlock (32);
            frames += 32;
        }
    });

    EXPECT_EQ (afterFirstSubBlock.front(), priorityIndex);
    EXPECT_EQ (processor.log, (std::vector<int> { priorityIndex, 5 }));
    EXPECT_LE (frames, dispatchCount * 32);
    processor.removeListener (&host);
}

TEST (ParameterDispatch, AudioThreadDispatchVisitsOneIndexPer32FramesAndAllocatesNothing)
{
    DispatchProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (int i = 0; i < dispatchCount; ++i)
        processor.mark (i);

    processor.clearLog();

    testsupport::RealtimeGuard guard;
    processor.dispatchAfterSubBlock (32);
    processor.dispatchAfterSubBlock (16);
    processor.dispatchAfterSubBlock (16);
    processor.updateDspParameters();
    const auto counts = guard.stop();

    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.mutexLocks, 0);
    ASSERT_GE (processor.log.size(), 3u);
    EXPECT_EQ (processor.log[0], priorityIndex);
    EXPECT_EQ (processor.log[1], 1); // frame 32
    EXPECT_EQ (processor.log[2], 2); // frame 64; frame 48 still visits index 1

    processor.dispatchFrameCounter = 1000000000 - 16;
    processor.mark (0);
    processor.clearLog();
    processor.dispatchAfterSubBlock (32); // past the limit: starts again at 0
    EXPECT_EQ (processor.dispatchFrameCounter, 0);
    EXPECT_EQ (processor.log, std::vector<int> { 0 });
}

//==============================================================================
TEST (ParameterDispatch, EditsAreRecordedUnlessTheParameterIsNotRecorded)
{
    using namespace testprocessor;
    TestProcessor processor;
    ProcessorListenerLog host;
    processor.addListener (&host);
    processor.updateAllDspParameters();
    processor.changedParameters.clear();

    processor.setParameterValue (bypass, 1.0f);
    EXPECT_FALSE (processor.controller.canUndo());
    EXPECT_EQ (processor.changedParameters, std::vector<int> { bypass });

    processor.setParameterValue (cutoff, 0.3f);
    EXPECT_TRUE (processor.controller.canUndo());
    EXPECT_EQ (processor.changedParameters, (std::vector<int> { bypass, cutoff }));

    processor.setParameterValue (parameterCount, 0.3f);
    processor.setParameterValue (cutoff, std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ (host.valueChanges.size(), 2u);
    EXPECT_EQ (host.valueChanges[1].hostIndex, processor.getHostPosition (cutoff));
    processor.removeListener (&host);
}

TEST (ParameterDispatch, FlushTellsTheHostOfEveryUnreportedChange)
{
    using namespace testprocessor;
    TestProcessor processor (makeManager(), { 6, 5, 4, 3, 2, 1, 0 });
    ProcessorListenerLog host;
    processor.updateAllDspParameters();
    processor.flushParameterChanges();
    processor.addListener (&host);
    processor.changedParameters.clear();

    processor.parameter (tone).setValue (true, 7.0);
    processor.parameter (gain).setValue (true, 6.0);
    processor.flushParameterChanges();

    EXPECT_EQ (processor.changedParameters, std::vector<int> { tone }); // priority only
    ASSERT_EQ (host.valueChanges.size(), 2u);
    EXPECT_EQ (host.valueChanges[0].hostIndex, processor.getHostPosition (gain));
    EXPECT_EQ (host.valueChanges[1].hostIndex, processor.getHostPosition (tone));
    EXPECT_FLOAT_EQ (host.valueChanges[1].value, 0.7f);

    processor.flushParameterChanges();
    EXPECT_EQ (host.valueChanges.size(), 2u);
    processor.removeListener (&host);
}

// While prepared the render call may be running: a flush from the message thread leaves the
// priority parameters to the render call's own dispatch rather than hold the call up.
TEST (ParameterDispatch, PreparedFlushNeverWaitsForTheRenderCall)
{
    DispatchProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.clearLog();
    processor.mark (priorityIndex);

    RenderCall render (processor);
    auto flush = std::async (std::launch::async, [&] { processor.flushParameterChanges(); });
    const bool returned = flush.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    EXPECT_TRUE (returned) << "the flush waited for the render call";
    std::vector<int> afterSubBlock;
    render.finish ([&] {
        processor.dispatchAfterSubBlock (32);
        afterSubBlock = processor.log;
    });
    flush.wait();
    EXPECT_EQ (afterSubBlock, std::vector<int> { priorityIndex });
}

TEST (ParameterDispatch, GesturesAndDisplayUpdatesReachTheHost)
{
    using namespace testprocessor;
    TestProcessor processor (makeManager(), { 6, 5, 4, 3, 2, 1, 0 });
    ProcessorListenerLog host;
    processor.addListener (&host);

    processor.beginParameterGesture (gain);
    processor.endParameterGesture (gain);
    processor.beginParameterGesture (parameterCount);
    EXPECT_EQ (host.gestures, (std::vector<int> { 6, -7 }));

    processor.updateAllDspParameters();
    processor.changedParameters.clear();
    processor.parameter (cutoff).setValue (true, 500.0);
    processor.notifyParametersChanged();
    EXPECT_EQ (processor.changedParameters, std::vector<int> { cutoff });
    EXPECT_EQ (host.processorChanges, 1);
    processor.removeListener (&host);
}

TEST (ParameterDispatch, HostProgramChangeReachesTheDspWhenTheLockIsFree)
{
    using namespace testprocessor;
    TestProcessor processor;
    processor.parameter (cutoff).setValue (true, 5000.0);
    processor.updateAllDspParameters();
    processor.changedParameters.clear();

    {
        RenderCall render (processor);
        processor.setCurrentProgram (0);
        EXPECT_TRUE (processor.changedParameters.empty());
        render.finish();
    }

    processor.setCurrentProgram (1);
    EXPECT_FALSE (processor.changedParameters.empty());
    EXPECT_EQ (processor.controller.changeReasons.load(), 0u);
}

// A prepared processor may be rendering: a program, preset or A/B change, and the editor's
// tick, leave the dispatch to the render call rather than hold its lock while designs run.
TEST (ParameterDispatch, ChangesOfManyValuesWhilePreparedAreLeftToTheRenderCall)
{
    using namespace testprocessor;
    const std::function<void (TestProcessor&)> actions[] {
        [] (TestProcessor& p) { p.setCurrentProgram (1); },
        [] (TestProcessor& p) {
            p.parameter (cutoff).setValue (true, 7000.0);
            p.notifyParametersChanged();
        },
        [] (TestProcessor& p) {
            p.parameter (cutoff).setValue (true, 7000.0);
            p.dispatchUnlessPrepared();
        },
    };
    for (std::size_t a = 0; a < std::size (actions); ++a)
    {
        TestProcessor processor;
        processor.parameter (cutoff).setValue (true, 5000.0);
        processor.prepareToPlay (48000.0, 512);
        processor.changedParameters.clear();

        actions[a] (processor);
        EXPECT_TRUE (processor.changedParameters.empty()) << "action " << a;

        const juce::ScopedLock render (processor.getCallbackLock());
        for (int frames = 0; frames < processor.controller.getManager().size() * 32; frames += 32)
            processor.dispatchAfterSubBlock (32);
        EXPECT_FALSE (processor.changedParameters.empty()) << "action " << a;
    }
}

//==============================================================================
TEST (ParameterDispatch, LatencyWaitsForTheTransportUnlessTheHostTakesItWhilePlaying)
{
    using Wrapper = juce::AudioProcessor::WrapperType;

    struct Case
    {
        Wrapper wrapper;
        bool reaper, logic, playing;
        bool reportedAtOnce;
    };

    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_AudioUnit, false, false, true, false },
        { juce::AudioProcessor::wrapperType_AudioUnit, true, false, true, true },
        { juce::AudioProcessor::wrapperType_AudioUnit, false, true, true, true },
        { juce::AudioProcessor::wrapperType_AAX, false, false, true, true },
        { juce::AudioProcessor::wrapperType_VST3, true, false, true, false },
        { juce::AudioProcessor::wrapperType_VST, false, true, true, false },
        { juce::AudioProcessor::wrapperType_VST3, false, false, false, true },
    };

    for (const auto& c : cases)
    {
        testprocessor::TestProcessor processor;
        auto info = std::make_unique<testsupport::FakeHostInfo>();
        info->wrapper = c.wrapper;
        info->reaper = c.reaper;
        info->logic = c.logic;
        processor.setHostInfo (std::move (info));

        if (c.playing)
            processor.prepareToPlay (48000.0, 512);

        const auto label = juce::AudioProcessor::getWrapperTypeDescription (c.wrapper) + juce::String (c.reaper ? " REAPER" : "")
                           + (c.logic ? " Logic" : "") + (c.playing ? " playing" : " stopped");
        processor.setLatencyDeferred (512);
        processor.latencyHoldBack.tellWhatIsDue(); // the message loop's turn
        EXPECT_EQ (processor.getLatencySamples(), c.reportedAtOnce ? 512 : 0) << label;
        EXPECT_EQ (processor.latencyHoldBack.latencyPending(), ! c.reportedAtOnce) << label;

        // The same value again changes nothing, the pending mark included.
        processor.setLatencyDeferred (512);
        EXPECT_EQ (processor.latencyHoldBack.latencyPending(), ! c.reportedAtOnce) << label;

        // Once the host stops, the value still waiting is reported.
        processor.releaseResources();
        processor.setLatencyDeferred (512);
        EXPECT_EQ (processor.getLatencySamples(), 512) << label;
        EXPECT_FALSE (processor.latencyHoldBack.latencyPending()) << label;
    }
}

//==============================================================================
using testprocessor::HostedProcessor;
using testprocessor::render;

// The host learns of the change on the next turn of the thread that tells it: the message
// loop, or the render call in LV2.
TEST (ParameterDispatch, LatencyReachesTheHostWhileItsPlayHeadSaysStopped)
{
    using Wrapper = juce::AudioProcessor::WrapperType;

    struct Case
    {
        Wrapper wrapper;
        bool answers, playing;
        bool told;
    };

    // Without an answer a VST3 host is taken to play while it keeps the plug-in prepared;
    // JUCE's LV2 wrapper never prepares again, so there the change cannot wait for that.
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_VST3, true, false, true },
        { juce::AudioProcessor::wrapperType_VST3, true, true, false },
        { juce::AudioProcessor::wrapperType_VST3, false, false, false },
        { juce::AudioProcessor::wrapperType_LV2, true, false, true },
        { juce::AudioProcessor::wrapperType_LV2, true, true, false },
        { juce::AudioProcessor::wrapperType_LV2, false, false, true },
    };

    for (const auto& c : cases)
    {
        HostedProcessor host (c.wrapper);
        host.playHead.hasTime = c.answers;
        host.playHead.playing = c.playing;
        render (host.processor);

        const auto label = juce::AudioProcessor::getWrapperTypeDescription (c.wrapper)
                           + (c.answers ? juce::String (c.playing ? " playing" : " stopped") : " no answer");
        host.processor.setLatencyDeferred (512);
        host.processor.latencyHoldBack.tellWhatIsDue();
        render (host.processor);
        EXPECT_EQ (host.processor.getLatencySamples(), c.told ? 512 : 0) << label;
        EXPECT_EQ (host.processor.latencyHoldBack.latencyPending(), ! c.told) << label;
    }
}

// The editor's quality menu changes the latency on the message thread under the callback
// lock; told there at once, Ardour hung waiting for a render call that waited for it.
TEST (ParameterDispatch, ALatencyToldOnTheMessageThreadWhilePreparedReachesTheHostWithTheCallbackLockFree)
{
    HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    host.playHead.playing = false;
    render (host.processor);
    LatencyLockProbe probe;
    host.processor.addListener (&probe);

    {
        const juce::ScopedLock lock (host.processor.getCallbackLock());
        host.processor.setLatencyDeferred (512);
        host.processor.setLatencyDeferred (256); // the later value is the one told
    }
    EXPECT_FALSE (host.processor.latencyHoldBack.latencyPending());

    host.processor.latencyHoldBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 256);
    EXPECT_EQ (probe.lockFreeWhenTold, std::vector<bool> { true });

    // Released, the host renders nothing: told at once.
    host.processor.releaseResources();
    host.processor.setLatencyDeferred (128);
    EXPECT_EQ (host.processor.getLatencySamples(), 128);
    host.processor.removeListener (&probe);
}

// A change told by the message loop tells the latest request when the loop runs: a change
// made meanwhile by a render call, or set directly, is never replaced by an older one.
TEST (ParameterDispatch, AQueuedLatencyReportNeverReplacesALaterChange)
{
    HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    host.playHead.playing = false;
    render (host.processor);
    auto& holdBack = host.processor.latencyHoldBack;

    host.processor.setLatencyDeferred (512);                                  // queued
    std::thread ([&] { host.processor.setLatencyDeferred (256); }).join(); // a render call's change
    EXPECT_EQ (host.processor.getLatencySamples(), 0) << "only the message loop tells a VST3 host";
    holdBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 256);

    host.queueThenWaitWhilePlaying (128, 64);
    holdBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 256) << "nothing is told while the host plays";
    host.playHead.playing = false;
    render (host.processor);
    holdBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 64);

    // Set directly (the product's prepareToPlay) after a report was queued.
    host.processor.setLatencyDeferred (32);
    host.processor.setLatencyAtOnce (1024);
    holdBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 1024);

    // Queued while stopped, then the transport starts with no later change: it waits too.
    host.processor.setLatencyDeferred (2048);
    host.playHead.playing = true;
    render (host.processor);
    holdBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 1024) << "nothing is told while the host plays";
    host.playHead.playing = false;
    render (host.processor);
    holdBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 2048);
}

// Released while a report is queued: the host learns the queued latency, and a later return
// to the old one is told as well.
TEST (ParameterDispatch, ReleasingTellsAQueuedLatencyReport)
{
    HostedProcessor host (juce::AudioProcessor::wrapperType_VST3);
    host.playHead.playing = false;
    render (host.processor);

    host.processor.setLatencyDeferred (512);
    host.processor.releaseResources();
    host.processor.latencyHoldBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 512);
    EXPECT_EQ (host.processor.latencyHoldBack.requestedLatency(), 512);
    host.processor.setLatencyDeferred (0);
    EXPECT_EQ (host.processor.getLatencySamples(), 0);

    // A change waiting for the transport is dropped on release, and a queued report with it.
    host.processor.prepareToPlay (48000.0, 512);
    render (host.processor);
    host.queueThenWaitWhilePlaying (128, 64);
    host.processor.releaseResources();
    host.processor.latencyHoldBack.tellWhatIsDue();
    EXPECT_EQ (host.processor.getLatencySamples(), 0);
    EXPECT_EQ (host.processor.latencyHoldBack.requestedLatency(), 0);
}

