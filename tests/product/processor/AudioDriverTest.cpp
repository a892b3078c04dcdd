#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "DriverTestSupport.h"
#include "framework/core/SettingsStore.h"
#include "support/AudioThread.h"
#include "support/FakeHostInfo.h"
#include "tests/framework/core/LatencyLockProbe.h"
#include "support/HostRender.h"
#include "support/RealtimeGuard.h"
#include "support/StateChangeCounter.h"

using namespace ProductParameters;
using drivertest::FakePlayHead;
using drivertest::peakIndex;

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

Layout makeLayout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

struct AudioDriver : public drivertest::ProcessorFixture
{
    FakePlayHead playHead;

    // Three sides: A [10, 20], B [20, 30] (its early span overlaps A), C [40, 50]; the model
    // follows the host play head.
    void makeThreeSides()
    {
        processor.sides.discSides.assign (3, DiscSideEntry {});
        const double spans[3][2] { { 10.0, 20.0 }, { 20.0, 30.0 }, { 40.0, 50.0 } };
        for (std::size_t i = 0; i < 3; ++i)
        {
            processor.sides.discSides[i].begin = spans[i][0];
            processor.sides.discSides[i].end = spans[i][1];
        }
        processor.engine.setSideCount (3);
        processor.applySideSettings();
        processor.setPlayHead (&playHead);
        set (HostPlayHeadSync, 1.0);
    }

    int selectedAt (double seconds)
    {
        playHead.seconds = seconds;
        run (64);
        return processor.sides.selectedSide.load();
    }

    // One 64-frame block of a tone at 48 kHz as a host's audio thread renders it; the play
    // head moves on.
    void renderAsHost (juce::AudioBuffer<float>& block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < 64; ++j)
                block.setSample (ch, j, 0.3f * (float) std::sin (0.05 * j + playHead.seconds));
        testsupport::renderAsHost (processor, block, midi);
        playHead.seconds += 64.0 / 48000.0;
        // Gives the message thread its turn, as a host's audio period does.
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
};
} // namespace

TEST (AudioDriverLayout, MonoOrStereoOnBothSidesOnly)
{
    VmrGravoraVeAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (processor.isBusesLayoutSupported (makeLayout (mono, mono)));
    EXPECT_TRUE (processor.isBusesLayoutSupported (makeLayout (stereo, stereo)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (makeLayout (mono, stereo)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (makeLayout (stereo, mono)));
    EXPECT_FALSE (processor.isBusesLayoutSupported (makeLayout (juce::AudioChannelSet::create5point1(),
                                                                juce::AudioChannelSet::create5point1())));
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
}

TEST_F (AudioDriver, SideUnderThePlayheadIsSelected)
{
    makeThreeSides();
    prepare (48000.0);
    processor.sides.setSelectedSide (1);
    processor.applySideSettings();

    struct Case
    {
        double seconds;
        int side;
    };
    const Case cases[] {
        { 7.5, 1 },  // 2.5 s before A: no side
        { 8.5, 0 },  // 1.5 s before A
        { 35.0, 0 }, // between spans: the choice stays
        { 50.0, 2 }, // the end belongs to the side
        { 19.0, 0 }, // A and B's early span: the earlier side wins
        { 25.0, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (selectedAt (c.seconds), c.side) << c.seconds;
    EXPECT_EQ (processor.stateProperties.getIntAttribute ("side_selected", -1), 1);
    EXPECT_EQ (processor.engine.model->selectedSide, 1);
}

TEST_F (AudioDriver, SideChosenByHandStaysUntilAnotherSideIsEntered)
{
    makeThreeSides();
    prepare (48000.0);
    EXPECT_EQ (selectedAt (15.0), 0);

    processor.sides.setSelectedSide (2);
    processor.applySideSettings();
    EXPECT_EQ (selectedAt (15.0), 2);
    EXPECT_EQ (selectedAt (35.0), 2);
    EXPECT_EQ (selectedAt (15.0), 2);
    EXPECT_EQ (selectedAt (45.0), 2); // matches side C: remembered, nothing to switch
    EXPECT_EQ (selectedAt (15.0), 0);

    processor.sides.setSelectedSide (2);
    processor.applySideSettings();
    prepare (48000.0);
    EXPECT_EQ (selectedAt (15.0), 0);
}

TEST_F (AudioDriver, ManualModeAndTheImplicitSideSelectNothing)
{
    makeThreeSides();
    set (HostPlayHeadSync, 0.0);
    prepare (48000.0);
    EXPECT_EQ (selectedAt (45.0), 0);

    set (HostPlayHeadSync, 1.0);
    processor.sides.implicitSingleSide = true;
    EXPECT_EQ (selectedAt (45.0), 0);
}

// Under host bypass the output is the sanitised input delayed by the latency, so it shows
// which sub-block of a 70-frame block (32, 32, 6) a bad sample silenced.
TEST_F (AudioDriver, BadSampleSilencesOnlyItsSubBlock)
{
    struct Case
    {
        int frame;
        double value;
        int silentBegin, silentEnd;
    };
    const Case cases[] {
        { 40, std::numeric_limits<double>::quiet_NaN(), 32, 64 },
        { 65, 1.0e5, 64, 70 },
        { 3, -std::numeric_limits<double>::infinity(), 0, 32 },
        { 10, 99999.0, 0, 0 },
    };
    processor.hostBypassed = true;
    prepare (48000.0);
    const int latency = processor.getLatencySamples();
    ASSERT_EQ ((int) processor.hostBypassDelay.getLength(), latency);

    for (const auto& c : cases)
    {
        std::vector<double> out;
        for (int start = 0; start < latency + 140; start += 70)
        {
            juce::AudioBuffer<double> block (2, 70);
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (block.getWritePointer (ch), 0.5, 70);
            if (start == 0)
                block.setSample (1, c.frame, c.value);
            processor.processBlockBypassed (block, midi);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 70);
        }
        for (int i = 0; i < 70; ++i)
        {
            const bool silent = i >= c.silentBegin && i < c.silentEnd;
            ASSERT_EQ (out[(std::size_t) (latency + i)], silent ? 0.0 : 0.5) << c.frame << " frame " << i;
        }
    }
}

TEST_F (AudioDriver, BadSamplesLeaveTheEngineFinite)
{
    prepare (48000.0);
    auto block = run (70, 0.25);
    block.setSample (0, 50, std::numeric_limits<double>::quiet_NaN());
    processor.processBlock (block, midi);
    for (int i = 0; i < 40; ++i)
    {
        const auto out = run (512, 0.25);
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < 512; ++j)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, j)));
    }
}

TEST_F (AudioDriver, StoppedTransportProcessesAudioButHoldsPositionAndHistory)
{
    set (HostPlayHeadSync, 1.0);
    set (Bypass, 1.0); // a standing disc plays silence; the host-rate chain still runs
    processor.setPlayHead (&playHead);
    prepare (48000.0);
    auto& history = processor.engine.levelHistories[0];
    history.setRange (48000 * 60, 0);
    playHead.seconds = 10.0;

    playHead.playing = false;
    run (512, 0.3);
    const auto position = processor.engine.model->position.modelPosition;
    const auto lastIndex = history.lastIndex;
    double level = 0.0;
    for (int i = 0; i < 40; ++i)
    {
        juce::AudioBuffer<double> block (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < 512; ++j)
                block.setSample (ch, j, 0.3 * std::sin (0.1 * (i * 512 + j)));
        processor.processBlock (block, midi);
        level = std::max (level, block.getMagnitude (0, 0, 512));
    }
    EXPECT_GT (level, 0.01);
    EXPECT_EQ (processor.engine.model->position.modelPosition, position);
    EXPECT_EQ (history.lastIndex, lastIndex);
    EXPECT_TRUE (processor.playheadValid);
    EXPECT_FALSE (processor.playheadPlaying);

    playHead.playing = true;
    run (512, 0.3);
    EXPECT_NE (processor.engine.model->position.modelPosition, position);
    EXPECT_NE (history.lastIndex, lastIndex);
}

// JUCE's LV2 wrapper: the play head answers only in a render call that brings a change of
// the host's transport, as jalv sends one.
struct ChangesOnlyPlayHead : public FakePlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        return changed ? FakePlayHead::getPosition() : juce::nullopt;
    }

    bool changed = false;
};

TEST_F (AudioDriver, HostThatTellsOnlyChangesIsFollowedBetweenThem)
{
    ChangesOnlyPlayHead host;
    processor.setPlayHead (&host);
    prepare (48000.0);
    // The host tells a change in one block of 512 frames; two more blocks follow.
    const auto tellThenRun = [&] (double seconds, bool playing)
    {
        host.seconds = seconds;
        host.playing = playing;
        host.changed = true;
        run (512);
        host.changed = false;
        run (512);
        run (512);
    };
    const struct
    {
        double seconds;
        bool playing;
        double expected;
    } steps[] { { 10.0, true, 10.0 + 1024 / 48000.0 }, // rolling
                { 20.0, false, 20.0 },                 // stopped: stands
                { 5.0, false, 5.0 },                   // located while stopped
                { 5.0, true, 5.0 + 1024 / 48000.0 } }; // started again

    for (const auto& step : steps)
    {
        tellThenRun (step.seconds, step.playing);
        SCOPED_TRACE (step.seconds);
        EXPECT_TRUE (processor.playheadValid);
        EXPECT_EQ (processor.playheadPlaying, step.playing);
        EXPECT_DOUBLE_EQ (processor.playheadSeconds, step.expected);
    }
}

// A new LV2 instance while the host's transport stands: jalv tells a position only when the
// transport changes, so the instance hears none until then. The disc stands with it.
TEST_F (AudioDriver, AnLv2HostThatHasToldNoPositionYetStandsAtTheStart)
{
    auto info = std::make_unique<testsupport::FakeHostInfo>();
    info->wrapper = juce::AudioProcessor::wrapperType_LV2;
    processor.setHostInfo (std::move (info));
    ChangesOnlyPlayHead host;
    processor.setPlayHead (&host);
    set (HostPlayHeadSync, 1.0);
    prepare (48000.0);
    processor.postDataValue (ProcessorCommandId::SetMicroscopeActive, true);
    const auto position = processor.engine.model->position.modelPosition;
    for (int i = 0; i < 400; ++i)
        run (512, 0.3);

    EXPECT_TRUE (processor.playheadValid);
    EXPECT_FALSE (processor.playheadPlaying);
    EXPECT_EQ (processor.playheadSeconds, 0.0);
    EXPECT_EQ (processor.engine.model->position.modelPosition, position);
    // Nothing to inspect: a groove that stands is no stretch of groove.
    EXPECT_LE (processor.engine.disc.grooveBuffer.recordedPoints(), 1);

    // The first change the host tells is followed as before.
    host.seconds = 2.0;
    host.playing = true;
    host.changed = true;
    run (512);
    host.changed = false;
    run (512);
    EXPECT_TRUE (processor.playheadPlaying);
    EXPECT_DOUBLE_EQ (processor.playheadSeconds, 2.0 + 512 / 48000.0);
}

TEST_F (AudioDriver, WithoutAPositionTheDriverCountsItsOwnSamples)
{
    playHead.hasTime = false;
    processor.setPlayHead (&playHead);
    prepare (48000.0);
    run (512);
    run (100);
    EXPECT_FALSE (processor.playheadValid);
    EXPECT_EQ (processor.processedSamples, 612);
    run (0);
    EXPECT_EQ (processor.processedSamples, 612);
}

TEST_F (AudioDriver, AutomatedPlayheadStallsAfter99MsAndFollowsItsPrediction)
{
    const double fs = 48000.0;
    prepare (fs);
    set (AutomatedPlayhead, 1.0);
    auto setPosition = [this] (float x) {
        parameter (AutomatedPlayheadPosition).setNormalisedValue (false, Parameter::allChanges, x);
        dispatch();
    };

    setPosition (0.1f);
    const auto first = processor.automatedPosition;
    clock.advanceMilliseconds (99);
    run (512);
    EXPECT_TRUE (processor.playheadPlaying);
    EXPECT_DOUBLE_EQ (processor.playheadSeconds, (double) first / fs);

    run (512); // unchanged since the last block
    EXPECT_FALSE (processor.playheadPlaying);

    // Within 0.1 s of the prediction the prediction stands.
    setPosition (0.1f + 2.0e-6f);
    const auto near = processor.automatedPosition;
    ASSERT_LT (std::abs (near - (first + 512)), (std::int64_t) (0.1 * fs));
    ASSERT_NE (near, first + 512);
    run (512);
    EXPECT_TRUE (processor.playheadPlaying);
    EXPECT_DOUBLE_EQ (processor.playheadSeconds, (double) (first + 512) / fs);

    setPosition (0.2f);
    run (512);
    EXPECT_DOUBLE_EQ (processor.playheadSeconds, (double) processor.automatedPosition / fs);

    setPosition (0.3f);
    clock.advanceMilliseconds (100);
    run (512);
    EXPECT_FALSE (processor.playheadPlaying);
    EXPECT_TRUE (processor.playheadValid);
}

TEST_F (AudioDriver, MonoInAndOutWritesTheLeftChannel)
{
    ASSERT_TRUE (processor.setBusesLayout (makeLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    set (Bypass, 1.0);
    set (InputTrim, -6.0);
    prepare (48000.0);
    const int latency = processor.getLatencySamples();
    std::vector<double> out;
    for (int start = 0; start < latency + 1024; start += 512)
    {
        const auto block = run (512, 0.5);
        ASSERT_EQ (block.getNumChannels(), 1);
        out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + 512);
    }
    EXPECT_NEAR (out.back(), 0.5 * std::pow (10.0, -6.0 / 20.0), 1.0e-9);
}

//==============================================================================
struct LatencyCase
{
    double fs;
    int mode;
};

class ReportedLatency : public drivertest::ProcessorFixture, public ::testing::WithParamInterface<LatencyCase>
{
protected:
    // The impulse's delay through the Bypass parameter's path and through the host bypass.
    void expectImpulseDelayIsTheLatency()
    {
        const int latency = processor.getLatencySamples();
        const int lead = (int) (0.3 * processor.preparedSampleRate);
        const auto viaBypass = impulseResponse (lead, lead + latency + 1024, false);
        EXPECT_EQ (peakIndex (viaBypass) - lead, latency);
        EXPECT_NEAR (viaBypass[(std::size_t) (lead + latency)], processor.inputTrimGain, 1.0e-9);
        const auto viaHost = impulseResponse (lead, lead + latency + 1024, true);
        EXPECT_EQ (peakIndex (viaHost) - lead, latency);
    }

    void prepareWithBypass (double fs, int mode)
    {
        set (Bypass, 1.0);
        set (PickupType, 0.0);
        set (Quality, mode);
        prepare (fs);
    }
};

TEST_P (ReportedLatency, EqualsTheDelayOfAnImpulse)
{
    prepareWithBypass (GetParam().fs, GetParam().mode);
    EXPECT_EQ (processor.engine.oversamplingMode, GetParam().mode);
    EXPECT_EQ (processor.getLatencySamples(), processor.engine.getLatencySamples (false));
    expectImpulseDelayIsTheLatency();
}

INSTANTIATE_TEST_SUITE_P (RatesAndModes, ReportedLatency,
                          ::testing::Values (LatencyCase { 44100.0, 0 }, LatencyCase { 44100.0, 1 },
                                             LatencyCase { 48000.0, 0 }, LatencyCase { 48000.0, 1 },
                                             LatencyCase { 96000.0, 0 }, LatencyCase { 96000.0, 1 }),
                          [] (const auto& testInfo) {
                              return juce::String ((int) testInfo.param.fs).toStdString()
                                     + (testInfo.param.mode == 0 ? "Eco" : "Precise");
                          });

TEST_F (ReportedLatency, OfflineRenderingInTheHighestModeWhenAsked)
{
    SettingsStore::shared().setGlobalSetting (processor.controller.settingsFile, "rendering",
                                              "always_highest_quality", "yes");
    processor.setNonRealtime (true);
    prepareWithBypass (48000.0, 1);
    EXPECT_EQ (processor.engine.oversamplingMode, 2);
    expectImpulseDelayIsTheLatency();
}

TEST_F (ReportedLatency, PreviewLatencyAddsTheLookAhead)
{
    set (Bypass, 1.0);
    set (PickupType, 2.0);
    set (PitchModePreset, 0.0);
    set (ReportPreviewLatency, 1.0);
    prepare (48000.0);

    const auto& engine = processor.engine;
    const int l0 = engine.getLatencySamples (false);
    EXPECT_EQ (processor.getLatencySamples(), l0 + engine.model->getLookAheadLength() / engine.oversamplingFactor);
    EXPECT_GT (processor.getLatencySamples(), l0);
    expectImpulseDelayIsTheLatency();

    // Off again: the host-bypass delay follows the shorter latency at once.
    set (ReportPreviewLatency, 0.0);
    EXPECT_EQ (processor.latencyHoldBack.requestedLatency(), l0);
    EXPECT_EQ ((int) processor.hostBypassDelay.getLength(), l0);
}

// A host that activates the plug-in on the message thread (Ardour with an editor open) learns
// the latency there before prepareToPlay returns: our callback lock must be free by then.
TEST_F (ReportedLatency, PrepareTellsTheLatencyWithTheCallbackLockFree)
{
    LatencyLockProbe probe;
    processor.addListener (&probe);
    prepare (48000.0);
    processor.removeListener (&probe);
    EXPECT_EQ (probe.lockFreeWhenTold, std::vector<bool> { true });
    EXPECT_EQ (processor.getLatencySamples(), processor.getReportedLatency());
}

//==============================================================================
struct PreviewCase
{
    double fs;
    int quality, monitor, pitchMode;
};

// The lathe rolls with the host's play head over one long side, the preview reported.
class PreviewLatency : public drivertest::ProcessorFixture, public ::testing::WithParamInterface<PreviewCase>
{
protected:
    FakePlayHead playHead;

    void prepareRolling (const PreviewCase& c)
    {
        rollOverOneLongSide (playHead, c.fs, c.monitor);
        set (PitchModePreset, c.pitchMode);
        set (Quality, c.quality);
        prepare (c.fs);
    }

    // Frames from a unit impulse, sent after 0.3 s, to the output's largest sample.
    int measuredDelay()
    {
        const int lead = (int) (0.3 * processor.preparedSampleRate);
        return peakIndex (impulseResponse (lead, lead + processor.getLatencySamples() + 1024, false, &playHead)) - lead;
    }
};

// The input monitor plays the input itself; the feedback monitor and the pickups filter
// it, which moves the peak by up to a sample of fractional delay.
TEST_P (PreviewLatency, ReportedLatencyIsTheDelayOfTheOutput)
{
    const auto c = GetParam();
    prepareRolling (c);
    const int latency = processor.getLatencySamples();
    const int lookAhead = c.pitchMode == 0 ? processor.engine.model->getLookAheadLength() / processor.engine.oversamplingFactor : 0;
    EXPECT_EQ (latency, processor.engine.getLatencySamples (false) + lookAhead);
    if (c.monitor == 0)
        EXPECT_EQ (measuredDelay(), latency);
    else
        EXPECT_NEAR (measuredDelay(), latency, 1);

    set (Bypass, 1.0); // the Bypass parameter's path follows the report too
    EXPECT_EQ (measuredDelay(), latency);

    const int lead = (int) (0.3 * c.fs);
    EXPECT_EQ (peakIndex (impulseResponse (lead, lead + latency + 1024, true)) - lead, latency);
}

std::vector<PreviewCase> previewCases()
{
    std::vector<PreviewCase> cases;
    for (int pitchMode : { 0, 1 })
        for (int monitor = 0; monitor < 5; ++monitor)
            cases.push_back ({ 48000.0, 1, monitor, pitchMode });
    for (double fs : { 44100.0, 96000.0 })
        for (int quality : { 0, 1 })
            for (int monitor : { 0, 1, 2 })
                cases.push_back ({ fs, quality, monitor, 0 });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (MonitorsPitchModesAndRates, PreviewLatency, ::testing::ValuesIn (previewCases()),
                          [] (const auto& testInfo) {
                              const auto& c = testInfo.param;
                              return juce::String ((int) c.fs).toStdString() + (c.quality == 0 ? "Eco" : "Precise")
                                     + "Monitor" + std::to_string (c.monitor)
                                     + (c.pitchMode == 0 ? "Variable" : "Fixed");
                          });

// An offline render that only monitors the input skips the groove and so the look-ahead.
TEST_F (PreviewLatency, OfflineInputMonitorReportsNoLookAhead)
{
    processor.setNonRealtime (true);
    prepareRolling ({ 48000.0, 1, 0, 0 });
    EXPECT_EQ (processor.getLatencySamples(), processor.engine.getLatencySamples (false));
    EXPECT_EQ (measuredDelay(), processor.getLatencySamples());
}

// A change of pitch mode, monitor or lathe activity reports the look-ahead it brings or
// removes, and the host-bypass delay follows; with the option off the report stays short.
TEST_F (PreviewLatency, SettingsThatMoveTheLookAheadReportIt)
{
    prepareRolling ({ 48000.0, 1, 0, 0 });
    processor.releaseResources(); // a stopped transport takes the latency at once
    const int shortest = processor.engine.getLatencySamples (false);
    const int withLookAhead = shortest + processor.engine.model->getLookAheadLength() / processor.engine.oversamplingFactor;
    struct Step
    {
        int parameter;
        double value;
        int expected;
    };
    const Step steps[] {
        { PitchModePreset, 1.0, shortest }, { PitchModePreset, 0.0, withLookAhead },
        { PickupType, 2.0, withLookAhead }, { LatheActive, 0.0, shortest },
        { LatheActive, 1.0, withLookAhead }, { ReportPreviewLatency, 0.0, shortest },
        { PickupType, 0.0, shortest },
    };
    for (const auto& step : steps)
    {
        set (step.parameter, step.value);
        EXPECT_EQ (processor.latencyHoldBack.requestedLatency(), step.expected) << step.parameter << " = " << step.value;
        EXPECT_EQ ((int) processor.hostBypassDelay.getLength(), step.expected) << step.parameter << " = " << step.value;
    }
}

TEST_F (ReportedLatency, QualityChangeReportsTheNewLatency)
{
    prepareWithBypass (48000.0, 1);
    const int precise = processor.getLatencySamples();
    processor.releaseResources(); // a stopped transport takes the latency at once
    set (Quality, 0.0);
    EXPECT_EQ (processor.engine.oversamplingMode, 0);
    EXPECT_EQ (processor.latencyHoldBack.requestedLatency(), processor.engine.getLatencySamples (false));
    EXPECT_NE (processor.latencyHoldBack.requestedLatency(), precise);
    EXPECT_EQ ((int) processor.hostBypassDelay.getLength(), processor.latencyHoldBack.requestedLatency());
}

//==============================================================================
TEST_F (AudioDriver, SteadyProcessingAllocatesAndLocksNothing)
{
    set (HostPlayHeadSync, 1.0);
    set (PickupType, 2.0);
    processor.setPlayHead (&playHead);
    playHead.seconds = 1.0;
    prepare (48000.0);
    juce::AudioBuffer<float> block (2, 512);
    for (int i = 0; i < 200; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < 512; ++j)
                block.setSample (ch, j, 0.3f * (float) std::sin (0.05 * (i * 512 + j)));
        processor.processBlock (block, midi);
        playHead.seconds += 512.0 / 48000.0;
    }

    testsupport::RealtimeGuard guard;
    for (int i = 0; i < 20; ++i)
    {
        processor.processBlock (block, midi);
        playHead.seconds += 512.0 / 48000.0;
    }
    EXPECT_TRUE (guard.stop().isClean());
}

// The editor opens the microscope while the host renders: the recording ring is built on
// the message thread outside the callback lock, and the audio thread only writes into it.
TEST_F (AudioDriver, OpeningTheMicroscopeWhileRenderingAllocatesNothingOnTheAudioThread)
{
    set (HostPlayHeadSync, 1.0);
    processor.setPlayHead (&playHead);
    playHead.seconds = 1.0;
    prepare (48000.0, 64);
    const auto& grooves = processor.engine.disc.grooveBuffer;

    std::atomic<bool> armed { false }, opened { false };
    testsupport::RealtimeCounts counts;
    std::thread audio ([&] {
        juce::AudioBuffer<float> block (2, 64);
        for (int b = 0; b < 200; ++b)
            renderAsHost (block);
        testsupport::RealtimeGuard guard;
        armed = true;
        while (! opened)
            renderAsHost (block);
        // Past the model's warm-up, after which the groove is recorded.
        for (int b = 0; b < 1500; ++b)
            renderAsHost (block);
        counts = guard.stop();
    });
    while (! armed)
        std::this_thread::yield();
    EXPECT_EQ (grooves.recording->size(), 0u);
    processor.postDataValue (ProcessorCommandId::SetMicroscopeActive, true);
    opened = true;
    audio.join();

    EXPECT_TRUE (counts.isClean());
    EXPECT_GT (grooves.recording->count, 0);
}

// A host's audio thread: blocks of 64 frames at 48 kHz along a programme of play-head
// jumps, while this (the message) thread runs its loop. The first pass warms up; the
// second is counted.
struct RealtimeSideSwitching : public AudioDriver
{
    // Jumps within side A, into B (a switch), back into A (a switch) and within A again.
    static constexpr double programme[][2] { { 11.0, 0.3 }, { 14.0, 0.3 }, { 25.0, 0.3 }, { 12.0, 0.3 }, { 16.0, 0.3 } };

    void SetUp() override
    {
        makeThreeSides();
        // Side B plays with its own gain, so a switch changes live values.
        processor.sides.discSides[0].values[LatheGain] = 0.75f;
        processor.sides.discSides[1].values[LatheGain] = 0.25f;
        processor.applySideSettings();
        prepare (48000.0, 64);
    }

    // Returns what the counted pass did; selected gets the side after every leg.
    testsupport::RealtimeCounts renderProgramme (std::vector<int>& selected)
    {
        selected.reserve (std::size (programme));
        testsupport::RealtimeCounts counts;
        testsupport::renderWhileMessageLoopRuns ([&]
        {
            juce::AudioBuffer<float> block (2, 64);
            for (int pass = 0; pass < 2; ++pass)
            {
                std::unique_ptr<testsupport::RealtimeGuard> guard;
                if (pass == 1)
                    guard = std::make_unique<testsupport::RealtimeGuard>();
                for (const auto& leg : programme)
                {
                    playHead.seconds = leg[0];
                    for (int b = 0; b < (int) (leg[1] * 48000.0 / 64); ++b)
                        renderAsHost (block);
                    if (pass == 1)
                        selected.push_back (processor.sides.selectedSide.load());
                }
                if (guard != nullptr)
                    counts = guard->stop();
            }
        });
        processor.finishSideSwitch();
        return counts;
    }
};

TEST_F (RealtimeSideSwitching, SeeksAndSideSwitchesAllocateAndLockNothing)
{
    std::vector<int> selected;
    const auto counts = renderProgramme (selected);
    EXPECT_EQ (selected, (std::vector<int> { 0, 0, 1, 0, 0 }));
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.deallocations, 0);
    EXPECT_EQ (counts.mutexLocks, 0);
}

// The audio thread applies the entered side's values; the message thread then stores the
// side left, points the side strings and the state at the entered side.
TEST_F (RealtimeSideSwitching, MessageThreadFinishesTheSwitch)
{
    std::vector<int> selected;
    renderProgramme (selected);
    ASSERT_EQ (processor.sides.selectedSide.load(), 0);
    EXPECT_FLOAT_EQ (parameter (LatheGain).getNormalisedValue(), 0.75f);
    EXPECT_FLOAT_EQ (processor.sides.discSides[1].values[LatheGain], 0.25f);
    EXPECT_EQ (processor.engine.model->selectedSide, 0);
    EXPECT_EQ (processor.stateProperties.getIntAttribute ("side_selected", -1), 0);
    EXPECT_EQ (processor.controller.getStringState ("project_begin_time_sec"), "0:00:10.000");

    // Edited while side A plays, the value travels with A through a switch to B and back.
    parameter (LatheGain).setNormalisedValue (true, Parameter::allChanges, 0.5f);
    selected.clear();
    renderProgramme (selected);
    EXPECT_FLOAT_EQ (parameter (LatheGain).getNormalisedValue(), 0.5f);
    EXPECT_FLOAT_EQ (processor.sides.discSides[1].values[LatheGain], 0.25f);
}

// Nothing on the message thread polls for switches: the model thread sees one waiting and
// has the message loop finish it.
TEST_F (RealtimeSideSwitching, TheMessageLoopFinishesASwitchUnasked)
{
    std::thread audio ([this] {
        juce::AudioBuffer<float> block (2, 64);
        playHead.seconds = 25.0;
        for (int b = 0; b < 10; ++b)
            renderAsHost (block);
    });
    audio.join();
    ASSERT_EQ (processor.sides.selectedSide.load(), 1);
    const auto finished = [this] { return processor.stateProperties.getIntAttribute ("side_selected", -1) == 1; };
    EXPECT_FALSE (finished()) << "the message loop has not run yet";
    for (int i = 0; i < 500 && ! finished(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_TRUE (finished());
}

// The side the audio thread enters is part of the saved session: the host hears of it once
// the message thread has finished the switch, never from the audio thread. Playing on
// within a side tells it nothing.
TEST_F (RealtimeSideSwitching, TheHostHearsOfASwitchFromTheMessageThreadOnly)
{
    testsupport::StateChangeCounter host (processor);
    juce::AudioBuffer<float> block (2, 64);
    playHead.seconds = 11.0;
    testsupport::renderWhileMessageLoopRuns ([&] {
        for (int b = 0; b < 200; ++b)
            renderAsHost (block);
    });
    EXPECT_EQ (host.take(), 0) << "playing within side A";

    std::vector<int> selected;
    renderProgramme (selected);
    EXPECT_GE (host.take(), 1);
    EXPECT_EQ (host.toldOffMessageThread, 0);
}

// JUCE 7 wrappers bypass through the bypass parameter: after its 150 ms fade the output is
// the untrimmed input, delayed by the reported latency.
TEST_F (ReportedLatency, BypassParameterPassesTheUntrimmedInputDelayed)
{
    set (InputTrim, -6.0);
    prepare (48000.0);
    processor.getBypassParameter()->setValueNotifyingHost (1.0f);
    const int latency = processor.getLatencySamples();
    const int lead = (int) (0.3 * 48000.0);
    const auto out = impulseResponse (lead, lead + latency + 1024, false);
    EXPECT_TRUE (processor.hostBypassed);
    EXPECT_EQ (peakIndex (out) - lead, latency);
    EXPECT_DOUBLE_EQ (out[(std::size_t) (lead + latency)], 1.0);
}
