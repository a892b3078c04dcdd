#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DriverTestSupport.h"
#include "framework/core/SettingsStore.h"
#include "support/AudioThread.h"
#include "support/HostRender.h"
#include "support/RealtimeGuard.h"

using namespace ProductParameters;
using drivertest::FakePlayHead;

namespace
{
constexpr int blockSize = 64;
constexpr double fs = 48000.0;

// A processor rendering 64-frame blocks at 48 kHz in real time, the transport rolling.
struct ModelHandOver : public drivertest::ProcessorFixture
{
    FakePlayHead playHead;

    ModelHandOver()
    {
        playHead.sampleRate = fs;
        playHead.seconds = 1.0;
        processor.setPlayHead (&playHead);
        prepare (fs, blockSize);
    }

    // The tone every block carries from sample position on.
    void fillTone (juce::AudioBuffer<float>& block, std::int64_t position) const
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < blockSize; ++j)
                block.setSample (ch, j, toneLevel * (float) std::sin (toneStep * (double) (position + j)));
    }

    // One block of the tone as the host's audio thread renders it.
    void renderBlock (juce::AudioBuffer<float>& block)
    {
        fillTone (block, samplesRendered);
        testsupport::renderAsHost (processor, block, midi);
        playHead.seconds += blockSize / playHead.sampleRate;
        samplesRendered += blockSize;
    }

    // From cleared states, the output from here on is sample for sample that of a processor
    // with the same seed and parameter values prepared afresh.
    void expectTheOutputOfAFreshPrepare()
    {
        VmrGravoraVeAudioProcessor fresh;
        FakePlayHead freshHead;
        freshHead.sampleRate = fs;
        freshHead.seconds = playHead.seconds;
        fresh.setClock (clock);
        fresh.setPlayHead (&freshHead);
        fresh.seed = processor.seed;
        for (int i = 0; i < ProductParameters::count; ++i)
            fresh.controller.getManager().getParameter (i).setNormalisedValue (
                false, Parameter::allChanges & ~Parameter::hostChange, parameter (i).getNormalisedValue());
        fresh.prepareToPlay (fs, blockSize);
        // Both start from cleared states; the hand-over's is the same fade-in from silence.
        processor.engine.clearState();
        processor.hostBypassDelay.clear();
        processor.hostBypassFade.rearm();
        fresh.engine.clearState();
        // A processor learns of the host's bypass in its first block: the fresh one starts
        // where the other's bypass fade stands.
        fresh.hostBypassed = fresh.hostBypassFade.off = processor.hostBypassed;
        fresh.hostBypassFade.rearm();

        juce::AudioBuffer<float> block (2, blockSize), freshBlock (2, blockSize);
        for (int b = 0; b < 400; ++b)
        {
            renderBlock (block);
            fillTone (freshBlock, samplesRendered - blockSize);
            testsupport::renderAsHost (fresh, freshBlock, midi);
            freshHead.seconds += blockSize / fs;
            for (int ch = 0; ch < 2; ++ch)
                for (int j = 0; j < blockSize; ++j)
                    ASSERT_EQ (block.getSample (ch, j), freshBlock.getSample (ch, j)) << "block " << b << " frame " << j;
        }
    }

    // The host's audio thread automates index to plain value between two blocks and renders
    // on until no model waits to be handed over, 100 blocks more; returns what that thread did
    // from the change on. afterEachBlock runs on that thread after every block from the change on.
    testsupport::RealtimeCounts automate (int index, double value, const std::function<void()>& afterEachBlock = {})
    {
        testsupport::RealtimeCounts counts;
        testsupport::renderWhileMessageLoopRuns ([&] {
            juce::AudioBuffer<float> block (2, blockSize);
            for (int b = 0; b < 200; ++b)
                renderBlock (block);
            auto& changed = parameter (index);
            const float normalised = changed.valueToNormalised (value);
            testsupport::RealtimeGuard guard;
            changed.setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, normalised);
            renderThroughHandOver (block, afterEachBlock);
            counts = guard.stop();
        });
        return counts;
    }

    // Renders until no model waits to be handed over, 100 blocks at least; afterEachBlock
    // runs after every block.
    void renderThroughHandOver (juce::AudioBuffer<float>& block, const std::function<void()>& afterEachBlock = {})
    {
        for (int b = 0; b < 100 || processor.isModelRebuildPending(); ++b)
        {
            renderBlock (block);
            if (afterEachBlock)
                afterEachBlock();
            // Gives the refresh thread its turn, as a host's audio period does.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }

    // Parameter index to plain value as the host's automation sets it on the audio thread.
    void setValue (int index, double value)
    {
        auto& changed = parameter (index);
        changed.setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, changed.valueToNormalised (value));
    }

    // The disc speed (its index) the same way.
    void setSpeed (double rpmIndex) { setValue (DiscSpeedRPM, rpmIndex); }

    // Runs body on the audio thread while the refresh thread is held before any hand-over,
    // then lets it go and renders through.
    void withHandOverHeld (const std::function<void (juce::AudioBuffer<float>&)>& body)
    {
        std::atomic<bool> released { false };
        processor.beforeHandOver = [&released] {
            while (! released)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        };
        testsupport::renderWhileMessageLoopRuns ([&] {
            juce::AudioBuffer<float> block (2, blockSize);
            body (block);
            released = true;
            renderThroughHandOver (block);
        });
        processor.beforeHandOver = nullptr;
    }

    std::int64_t samplesRendered = 0;
    float toneLevel = 0.3f;
    double toneStep = 0.05;
};

// A parameter changed on the audio thread while the model for a new quality is being built.
struct ModelHandOverWindow : public ModelHandOver, public ::testing::WithParamInterface<int>
{
};
} // namespace

// Automation of any parameter in real time allocates, frees and locks nothing on the audio
// thread; a new quality or speed is prepared off it and handed over.
TEST_F (ModelHandOver, AutomationAllocatesAndLocksNothingOnTheAudioThread)
{
    struct Case
    {
        int index;
        double value;
    };
    const Case cases[] { { Quality, 0.0 },           { Quality, 1.0 },          { DiscSpeedRPM, 1.0 },
                         { DiscSpeedRPM, 4.0 },      { GrooveWidthPreset, 1.0 }, { PitchModePreset, 1.0 },
                         { PitchModePreset, 0.0 },   { ImperialDistances, 1.0 }, { HPSlope, 2.0 },
                         { ReportPreviewLatency, 1.0 }, { PickupType, 3.0 },     { PickupType, 0.0 },
                         { DiscDiameterType, 0.0 },  { HostPlayHeadSync, 0.0 },  { HostPlayHeadSync, 1.0 },
                         { ReportPreviewLatency, 0.0 }, { EllipticalHPSlope, 1.0 } };
    for (const auto& c : cases)
    {
        const auto counts = automate (c.index, c.value);
        EXPECT_EQ (counts.allocations, 0) << parameter (c.index).getID() << " = " << c.value;
        EXPECT_EQ (counts.deallocations, 0) << parameter (c.index).getID() << " = " << c.value;
        EXPECT_EQ (counts.mutexLocks, 0) << parameter (c.index).getID() << " = " << c.value;
    }
    EXPECT_EQ (processor.engine.oversamplingMode, 1);
    EXPECT_EQ (processor.engine.oversamplingFactor, 4);
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 78.0);
    EXPECT_DOUBLE_EQ (processor.getCoarseSet (0).getRpm(), 78.0);
}

// After the hand-over the output is what a processor prepared at the new quality gives.
TEST_F (ModelHandOver, OutputAfterAQualityHandOverIsThatOfAFreshPrepare)
{
    automate (Quality, 0.0);
    ASSERT_EQ (processor.engine.oversamplingMode, 0);
    expectTheOutputOfAFreshPrepare();
}

// The model a hand-over replaces is prepared again for the next change while changes follow
// one another: played with other settings at another quality and speed, it then plays as a
// processor prepared afresh.
TEST_F (ModelHandOver, AReplacedModelPreparedAgainPlaysAsAFreshPrepare)
{
    const auto* first = processor.engine.model.get();
    automate (Quality, 0.0);
    set (PickupType, 2.0);
    set (LatheGain, 6.0);
    automate (DiscSpeedRPM, 1.0);
    EXPECT_EQ (processor.engine.model.get(), first);
    automate (Quality, 1.0);
    ASSERT_EQ (processor.engine.oversamplingMode, 1);
    ASSERT_DOUBLE_EQ (processor.engine.model->rpm, 45.0);
    expectTheOutputOfAFreshPrepare();
}

// A change undone before its model takes over: the model that faded out played on, with
// nothing cleared to warm up, so it fades back in at once (after an earlier hand-over, whose
// warm-up it must not wait for).
TEST_F (ModelHandOver, AChangeUndoneBeforeTheHandOverFadesBackInAtOnce)
{
    automate (DiscSpeedRPM, 1.0);
    const auto* playing = processor.engine.model.get();
    auto& fade = processor.engine.handOverFade;
    withHandOverHeld ([&] (juce::AudioBuffer<float>& block) {
        // The model that took over has warmed up and been heard.
        for (int b = 0; b < 4000 && ! fade.isFullyOn(); ++b)
            renderBlock (block);
        EXPECT_TRUE (fade.isFullyOn());
        setSpeed (2.0);
        for (int b = 0; b < 200 && ! fade.isFullyOff(); ++b)
            renderBlock (block);
        EXPECT_TRUE (fade.isFullyOff());
        setSpeed (1.0);
        // The fade's 50 ms and the block in which the dispatch reaches the speed.
        for (int b = 0; b < (int) std::ceil (0.05 * fs / blockSize) + 2; ++b)
            renderBlock (block);
        EXPECT_TRUE (fade.isFullyOn());
    });
    EXPECT_EQ (processor.engine.model.get(), playing);
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 45.0);
}

// The same undone change while the model that just took over still plays its cleared delays:
// it fades in only once it has run as long as a model taking over waits, not at once over
// the silence still in its delays.
TEST_F (ModelHandOver, AChangeUndoneWhileTheNewModelWarmsUpWaitsForItsWarmUp)
{
    automate (DiscSpeedRPM, 1.0);
    auto& fade = processor.engine.handOverFade;
    ASSERT_EQ (fade.position, 0u);
    ASSERT_LT (fade.warmed, fade.warmUp) << "the model that took over is still warming up";
    withHandOverHeld ([&] (juce::AudioBuffer<float>& block) {
        setSpeed (2.0);
        renderBlock (block);
        setSpeed (1.0);
        for (int b = 0; b < 2000 && ! fade.isFullyOn(); ++b)
        {
            renderBlock (block);
            if (b < 2)
            {
                EXPECT_EQ (fade.position, 0u) << "block " << b << " after the undo";
            }
        }
        EXPECT_TRUE (fade.isFullyOn());
        EXPECT_EQ (fade.warmed, fade.warmUp);
    });
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 45.0);
}

// A change that the playing model takes while its successor is built reaches the successor
// before it plays: the output after the hand-over is that of a processor prepared with every
// value as it then stands.
TEST_P (ModelHandOverWindow, AChangeDuringTheBuildIsPlayedByTheNewModel)
{
    auto& changed = parameter (GetParam());
    const float otherEnd = changed.getNormalisedValue() < 0.5f ? 1.0f : 0.0f;
    bool changedInWindow = false;
    processor.beforeHandOver = [&] {
        if (std::exchange (changedInWindow, true))
            return;
        changed.setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, otherEnd);
        // As the audio thread's dispatch gives it to the model that still plays.
        processor.updateAllDspParameters();
    };
    automate (Quality, 0.0);
    processor.beforeHandOver = nullptr;
    ASSERT_TRUE (changedInWindow);
    expectTheOutputOfAFreshPrepare();
}

INSTANTIATE_TEST_SUITE_P (EveryParameter, ModelHandOverWindow, ::testing::Range (0, (int) ProductParameters::count),
                          [] (const ::testing::TestParamInfo<int>& info) {
                              return VmrGravoraVeAudioProcessor::createParameters()
                                  ->getParameter (info.param)
                                  .getID()
                                  .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                                  .toStdString();
                          });

// What a user sees of the cut goes over to the new model: a tripped breaker keeps the output
// silent and the head keeps its heat.
TEST_F (ModelHandOver, ATrippedBreakerAndTheHeadsHeatOutlastTheHandOver)
{
    set (LatheGain, 12.0);
    set (PickupType, 2.0);
    set (CircuitBreaker, 2.0);
    toneLevel = 1.0f;
    toneStep = juce::MathConstants<double>::halfPi; // 12 kHz
    juce::AudioBuffer<float> block (2, blockSize);
    for (int b = 0; b < 3000 && ! processor.engine.model->cutterHead.isTripped(); ++b)
        renderBlock (block);
    ASSERT_TRUE (processor.engine.model->cutterHead.isTripped());
    ASSERT_GT (processor.engine.model->cutterHead.getHeadTemperature(), CutterHead::ambientTemperature + 1.0);

    // The tripped head only cools, by a fraction of a percent of its excess heat a block, for
    // as long as the new model takes to build on a loaded machine; at the hand-over its excess
    // must go on, not fall to ambient.
    const auto excessHeat = [this] { return processor.engine.model->cutterHead.getHeadTemperature() - CutterHead::ambientTemperature; };
    const LatheModel* playing = processor.engine.model.get();
    double excessBefore = excessHeat(), excessAfter = 0.0;
    bool handedOver = false;
    automate (Quality, 0.0, [&] {
        if (processor.engine.model.get() != playing && ! handedOver)
        {
            handedOver = true;
            excessAfter = excessHeat();
        }
        else if (! handedOver)
            excessBefore = excessHeat();
    });
    ASSERT_TRUE (handedOver);
    ASSERT_EQ (processor.engine.oversamplingMode, 0);
    EXPECT_TRUE (processor.engine.model->cutterHead.isTripped());
    EXPECT_GT (excessBefore, 0.0);
    EXPECT_GT (excessAfter, 0.95 * excessBefore);
    renderBlock (block);
    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
}

// An offline render changes the quality and the speed in its render calls, when the
// dispatch reaches them, with nothing left for the refresh thread.
TEST_F (ModelHandOver, OfflineRenderChangesQualityAndSpeedInPlace)
{
    processor.setNonRealtime (true);
    parameter (Quality).setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, 0.0f);
    parameter (DiscSpeedRPM).setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange,
                                                 parameter (DiscSpeedRPM).valueToNormalised (1.0));
    juce::AudioBuffer<float> block (2, blockSize);
    for (int b = 0; b < 50; ++b) // every parameter's turn in the dispatch comes within 50 blocks
        renderBlock (block);
    EXPECT_FALSE (processor.isModelRebuildPending());
    EXPECT_EQ (processor.engine.oversamplingMode, 0);
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 45.0);
}

// A program change on the message thread leaves a new quality to the refresh thread, which
// hands it over while the host renders.
TEST_F (ModelHandOver, ProgramChangeHandsTheNewQualityOverWhileRendering)
{
    processor.controller.getManager().getParameter (Quality).setValue (false, 0.0);
    processor.notifyParametersChanged();
    testsupport::renderWhileMessageLoopRuns ([&] {
        juce::AudioBuffer<float> block (2, blockSize);
        for (int b = 0; b < 100 || processor.isModelRebuildPending(); ++b)
        {
            renderBlock (block);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    EXPECT_EQ (processor.engine.oversamplingMode, 0);
}

namespace
{
// Renders blocks, the refresh thread given its turn after each, until done() holds; false
// when it never does within the blocks given.
template <typename Done>
bool renderUntil (ModelHandOver& test, Done&& done, int blocks = 5000)
{
    juce::AudioBuffer<float> block (2, blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        if (done())
            return true;
        test.renderBlock (block);
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    return done();
}
} // namespace

// The audio thread takes the new model over at a render call's start, and only then: not
// while another thread holds the disc (here a side's input lock), which it never waits for.
TEST_F (ModelHandOver, TheAudioThreadTakesTheModelOverWhenTheDiscIsFree)
{
    const auto never = [] { return false; };
    std::atomic<bool> built { false }, held { false }, release { false };
    processor.beforeHandOver = [&] { built = true; };
    testsupport::renderWhileMessageLoopRuns ([&] {
        renderUntil (*this, never, 100);
        parameter (Quality).setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, 0.0f);
        const bool wasBuilt = renderUntil (*this, [&] { return built.load(); });
        // No render call until the disc is held: the model on offer waits for one.
        std::thread holder ([&] {
            while (! processor.getCoarseSet (0).tryHoldInput())
                std::this_thread::yield();
            held = true;
            while (! release)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            processor.getCoarseSet (0).releaseInput();
        });
        while (! held)
            std::this_thread::yield();
        renderUntil (*this, never, 200);
        EXPECT_TRUE (wasBuilt);
        EXPECT_EQ (processor.engine.oversamplingMode, 1) << "taken over while the disc was held";
        release = true;
        holder.join();
        EXPECT_TRUE (renderUntil (*this, [&] { return ! processor.isModelRebuildPending(); }));
    });
    processor.beforeHandOver = nullptr;
    EXPECT_EQ (processor.engine.oversamplingMode, 0);
}

// The microscope opened while a model is built wants a recording ring of the new rate, which
// the standby did not stage: the standby is made again, and the hand-over allocates no ring
// on the audio thread.
TEST_F (ModelHandOver, AMicroscopeOpenedWhileTheModelIsBuiltGetsARingOfTheNewRate)
{
    int builds = 0;
    processor.beforeHandOver = [&] {
        if (++builds == 1)
            processor.engine.disc.grooveBuffer.setMicroscopeActive (true);
    };
    const auto counts = automate (Quality, 0.0);
    processor.beforeHandOver = nullptr;
    EXPECT_TRUE (counts.isClean());
    EXPECT_EQ (builds, 2);
    EXPECT_EQ (processor.engine.oversamplingMode, 0);
    const auto& buffer = processor.engine.disc.grooveBuffer;
    EXPECT_EQ (buffer.recording->size(), (std::size_t) std::floor (buffer.sampleRate * buffer.durationSeconds + 0.5));
}

// A host that stops rendering with a model on offer gets it handed over by the refresh
// thread, which may then take the callback lock: nothing plays that it could hold up.
TEST_F (ModelHandOver, AHostThatStopsRenderingStillGetsTheNewModel)
{
    std::atomic<bool> built { false };
    processor.beforeHandOver = [&] { built = true; };
    testsupport::renderWhileMessageLoopRuns ([&] {
        renderUntil (*this, [] { return false; }, 100);
        parameter (Quality).setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, 0.0f);
        EXPECT_TRUE (renderUntil (*this, [&] { return built.load(); }));
    });
    for (int waitedMs = 0; waitedMs < 5000 && processor.isModelRebuildPending(); ++waitedMs)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    processor.beforeHandOver = nullptr;
    EXPECT_FALSE (processor.isModelRebuildPending());
    EXPECT_EQ (processor.engine.oversamplingMode, 0);
}

// A prepare applies the quality and the speed the parameters ask for before it returns, also
// right after an offline render at the highest quality, and tells their latency.
TEST_F (ModelHandOver, APrepareAppliesTheWantedQualityAndSpeedBeforeItReturns)
{
    auto& store = SettingsStore::shared();
    auto& settings = processor.controller.settingsFile;
    store.setGlobalSetting (settings, "rendering", "always_highest_quality", "yes");
    const auto restore = juce::ScopeGuard { [&] { store.setGlobalSetting (settings, "rendering", "always_highest_quality", "no"); } };
    processor.setNonRealtime (true);
    prepare (fs, blockSize);
    EXPECT_EQ (processor.engine.oversamplingMode, 2);

    parameter (DiscSpeedRPM).setValue (false, 1.0);
    processor.setNonRealtime (false);
    prepare (fs, blockSize);
    EXPECT_EQ (processor.engine.oversamplingMode, 1);
    EXPECT_EQ (processor.engine.oversamplingFactor, 4);
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 45.0);
    EXPECT_EQ (processor.getLatencySamples(), processor.getReportedLatency());
}

namespace
{
// A silence the plug-in makes while the host plays, ended by what the case names.
enum class Return
{
    fasterSpeed,
    slowerSpeed,
    eco,
    precise,
    latheBackOn,
    bypassParameterOff, // a VST3 host's bypass
    bypassedCallsEnd,   // an LV2 host's, which calls processBlockBypassed
    reactivated,        // the host deactivates and activates the plug-in
    stateRestoredInTheFade
};

std::string returnName (const ::testing::TestParamInfo<std::tuple<Return, bool>>& info)
{
    static const char* const names[] { "FasterSpeed",        "SlowerSpeed",      "Eco",
                                       "Precise",            "LatheBackOn",      "BypassParameterOff",
                                       "BypassedCallsEnd",   "Reactivated",      "StateRestoredInTheFade" };
    return std::string (names[(int) std::get<0> (info.param)]) + (std::get<1> (info.param) ? "HeldBack" : "NotHeldBack");
}

// The playing side is side A at 45 rpm, Report Preview Latency on; held back, a side B at
// 16 2/3 rpm tells the longer look-ahead, so that side A's input is held back by the
// difference.
struct ProgrammeReturn : public ModelHandOver, public ::testing::WithParamInterface<std::tuple<Return, bool>>
{
    ProgrammeReturn()
    {
        set (ReportPreviewLatency, 1.0);
        processor.setDataValue (ProcessorCommandId::SetProjectRange, juce::Array<juce::var> { 0.0, 300.0 });
        set (DiscSpeedRPM, 1.0);
        if (std::get<1> (GetParam()))
        {
            processor.setDataValue (ProcessorCommandId::AddSide, 300.0);
            processor.setDataValue (ProcessorCommandId::SelectSide, 1);
            set (DiscSpeedRPM, 2.0);
            processor.setDataValue (ProcessorCommandId::SelectSide, 0);
        }
        if (std::get<0> (GetParam()) == Return::precise)
            set (Quality, 0.0);
        playHead.seconds = 10.0;
    }

    // The host's bypass as the format's wrapper gives it.
    void bypass (bool on)
    {
        if (std::get<0> (GetParam()) == Return::bypassParameterOff)
            processor.getBypassParameter()->setValue (on ? 1.0f : 0.0f);
        else
            bypassedCalls = on;
    }

    void render (juce::AudioBuffer<float>& block)
    {
        fillTone (block, samplesRendered);
        const auto& lock = processor.getCallbackLock();
        while (! lock.tryEnter())
            std::this_thread::yield();
        if (bypassedCalls)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
        lock.exit();
        playHead.seconds += blockSize / playHead.sampleRate;
        samplesRendered += blockSize;
    }

    // Makes the silence and ends it, rendering as a host's audio thread does between the steps.
    void makeAndEndTheSilence (juce::AudioBuffer<float>& block, Return what)
    {
        const auto renderFor = [&] (double seconds) {
            for (int b = 0; b < (int) (seconds * fs / blockSize); ++b)
                render (block);
        };
        switch (what)
        {
            case Return::fasterSpeed: setSpeed (4.0); break;
            case Return::slowerSpeed: setSpeed (0.0); break;
            case Return::eco: setValue (Quality, 0.0); break;
            case Return::precise: setValue (Quality, 1.0); break;
            case Return::latheBackOn:
                setValue (LatheActive, 0.0);
                renderFor (0.3);
                setValue (LatheActive, 1.0);
                break;
            case Return::bypassParameterOff:
            case Return::bypassedCallsEnd:
                bypass (true);
                renderFor (0.5);
                bypass (false);
                break;
            case Return::reactivated:
                processor.releaseResources();
                processor.prepareToPlay (fs, blockSize);
                break;
            case Return::stateRestoredInTheFade:
            {
                // A state of a third speed, restored as the old model fades out for another.
                juce::MemoryBlock state;
                setSpeed (0.0);
                processor.getStateInformation (state);
                setSpeed (1.0);
                renderFor (1.0);
                setSpeed (4.0);
                render (block);
                processor.setStateInformation (state.getData(), (int) state.getSize());
                break;
            }
        }
    }

    bool bypassedCalls = false;
};
} // namespace

// Whatever silence the plug-in made while the host plays, on a side held back or not, the
// programme comes back from the silence's end over the fade's 50 ms: never at once after
// delays that the silence cleared and the fade's count left out.
TEST_P (ProgrammeReturn, FadesInOverFiftyMillisecondsFromTheSilencesEnd)
{
    const auto [what, heldBack] = GetParam();
    ASSERT_EQ (processor.engine.chain.getSideLookAheadHoldBack() > 0, heldBack);
    const auto blockAt = [] (double ms) { return (int) std::lround (ms * 1e-3 * fs / blockSize); };
    std::vector<float> levels; // each block's peak from the change on
    testsupport::renderWhileMessageLoopRuns ([&, what = what] {
        juce::AudioBuffer<float> block (2, blockSize);
        // Until the programme plays through the longest look-ahead told, 1.8 s.
        for (int b = 0; b < (int) (2.5 * fs / blockSize); ++b)
            render (block);
        makeAndEndTheSilence (block, what);
        for (int b = 0; b < 2500; ++b)
        {
            render (block);
            levels.push_back (block.getMagnitude (0, 0, blockSize));
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    const float steady = levels.back(), silent = 1e-3f * steady;
    ASSERT_GT (steady, 0.1f * toneLevel);
    const auto quiet = std::find_if (levels.begin(), levels.end(), [=] (float x) { return x < silent; });
    ASSERT_NE (quiet, levels.end()) << "no silence";
    const auto back = std::find_if (quiet, levels.end(), [=] (float x) { return x >= silent; });
    ASSERT_LT (back - levels.begin() + blockAt (60.0), (std::ptrdiff_t) levels.size());
    for (const double ms : { 10.0, 25.0, 40.0 })
        EXPECT_NEAR (back[blockAt (ms)] / steady, ms / 50.0, 0.1) << ms << " ms after the silence";
    EXPECT_GT (back[blockAt (60.0)] / steady, 0.98f);
    EXPECT_EQ (std::find_if (back + blockAt (60.0), levels.end(), [=] (float x) { return x < 0.9f * steady; }),
               levels.end())
        << "the programme fell again";
}

INSTANTIATE_TEST_SUITE_P (AfterEachSilence, ProgrammeReturn,
                          ::testing::Combine (::testing::Values (Return::fasterSpeed, Return::slowerSpeed, Return::eco,
                                                                 Return::precise, Return::latheBackOn,
                                                                 Return::bypassParameterOff, Return::bypassedCallsEnd,
                                                                 Return::reactivated, Return::stateRestoredInTheFade),
                                              ::testing::Bool()),
                          returnName);

namespace
{
// What a host does while the model for a new speed waits for the old one to fade out.
enum class HostCall
{
    prepareAgain,
    prepareAtAnotherRate,
    prepareWithAnotherBlockSize,
    releaseAndPrepare,
    restoreTheOldSpeedsState,
    restoreTheNewSpeedsState
};

std::string hostCallName (const ::testing::TestParamInfo<HostCall>& info)
{
    static const char* const names[] { "PrepareAgain",        "PrepareAtAnotherRate",     "PrepareWithAnotherBlockSize",
                                       "ReleaseAndPrepare",   "RestoreTheOldSpeedsState", "RestoreTheNewSpeedsState" };
    return names[(int) info.param];
}

struct ModelHandOverHostCall : public ModelHandOver, public ::testing::WithParamInterface<HostCall>
{
};
} // namespace

// The model built for a speed change no longer fits once the host prepares again, or restores
// a state, inside the fade before the hand-over: it is refused at once, not left on offer for
// a fade that the prepare has undone, and the next change is handed over as usual.
TEST_P (ModelHandOverHostCall, AModelBuiltBeforeTheCallIsRefusedAtOnce)
{
    juce::MemoryBlock oldSpeed, newSpeed;
    processor.getStateInformation (oldSpeed);
    parameter (DiscSpeedRPM).setValue (false, 1.0);
    processor.getStateInformation (newSpeed);
    parameter (DiscSpeedRPM).setValue (false, 0.0);

    std::atomic<bool> built { false };
    processor.beforeHandOver = [&built] { built = true; };
    int blocksPending = 0;
    testsupport::renderWhileMessageLoopRuns ([&] {
        juce::AudioBuffer<float> block (2, blockSize);
        for (int b = 0; b < 200; ++b)
            renderBlock (block);
        setSpeed (1.0);
        renderBlock (block); // the old model starts to fade out; the new one is asked for
        while (! built)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        EXPECT_FALSE (processor.engine.handOverFade.isFullyOff()) << "the fade-out is over";
        switch (GetParam())
        {
            case HostCall::prepareAgain: prepare (fs, blockSize); break;
            case HostCall::prepareAtAnotherRate:
                playHead.sampleRate = 2.0 * fs;
                prepare (2.0 * fs, blockSize);
                break;
            case HostCall::prepareWithAnotherBlockSize: prepare (fs, 2 * blockSize); break;
            case HostCall::releaseAndPrepare:
                processor.releaseResources();
                prepare (fs, blockSize);
                break;
            case HostCall::restoreTheOldSpeedsState: processor.setStateInformation (oldSpeed.getData(), (int) oldSpeed.getSize()); break;
            case HostCall::restoreTheNewSpeedsState: processor.setStateInformation (newSpeed.getData(), (int) newSpeed.getSize()); break;
        }
        for (; blocksPending < 3000 && processor.isModelRebuildPending(); ++blocksPending)
        {
            renderBlock (block);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    processor.beforeHandOver = nullptr;
    ASSERT_FALSE (processor.isModelRebuildPending()) << "still waiting after " << blocksPending << " blocks";

    const auto* playing = processor.engine.model.get();
    automate (DiscSpeedRPM, 4.0);
    EXPECT_NE (processor.engine.model.get(), playing) << "not handed over";
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 78.0);
    EXPECT_FALSE (processor.isModelRebuildPending());
}

INSTANTIATE_TEST_SUITE_P (InsideTheFade, ModelHandOverHostCall,
                          ::testing::Values (HostCall::prepareAgain, HostCall::prepareAtAnotherRate,
                                             HostCall::prepareWithAnotherBlockSize, HostCall::releaseAndPrepare,
                                             HostCall::restoreTheOldSpeedsState, HostCall::restoreTheNewSpeedsState),
                          hostCallName);
