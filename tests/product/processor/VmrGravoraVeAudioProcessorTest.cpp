/*
 * Constructs the plug-in's processor without a host and reads its engine, sides, snaps and refresh
 * thread directly. Construction alone must leave a usable state, so the tests inspect a fresh
 * object and then make one change: a quality mode, a new editor or another side. Construction also
 * leaves change bits, dispatches and a running thread behind. Tests that look for the effect of a
 * later call therefore clear these first, or take the refresh lock before touching what the thread
 * reads.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "product/processor/GravoraProductInfo.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "support/RealtimeGuard.h"

namespace
{
using namespace ProductParameters;

struct SnapCase
{
    int index;
    const char* pattern;
};

// The snap points a parameter gets from the pattern on its own.
juce::String snapTextFor (int index, const juce::String& pattern)
{
    // The expected text goes through the same parser as the processor's own parameter, so the
    // comparison holds however a pattern is written out again.
    auto parameter = makeParameter (index);
    parameter->setSnapPoints (pattern);
    return parameter->getSnapPointsText();
}

Parameter& parameterOf (VmrGravoraVeAudioProcessor& p, int index)
{
    return p.controller.getManager().getParameter (index);
}

// Waits (without a time limit the test relies on) until condition holds.
template <typename Condition>
bool eventually (Condition&& condition)
{
    // Sleeps at most 500 times 20 ms, about 10 seconds, so a condition that never holds fails the
    // test instead of hanging it. The condition that ended the loop is called once more for the
    // return value, so it must still hold when asked twice.
    for (int i = 0; i < 500 && ! condition(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    return condition();
}
} // namespace

TEST (VmrGravoraVeAudioProcessor, ConstructionGivesTheStartingState)
{
    VmrGravoraVeAudioProcessor processor;

    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.controller.getManager().size(), 48);

    EXPECT_EQ (processor.stateProperties.getIntAttribute ("side_count", -1), 1);
    ASSERT_EQ (processor.sides.discSides.size(), 1u);
    EXPECT_FALSE (processor.sides.implicitSingleSide);
    for (const int k : SideParameterIndices)
    {
        // The side keeps normalised values, so the plain default has to be converted before the
        // two can be compared exactly.
        const auto& parameter = parameterOf (processor, k);
        EXPECT_EQ (processor.sides.discSides.front().values[(std::size_t) k],
                   parameter.valueToNormalised (parameter.getDefaultValue()));
    }

    EXPECT_EQ (processor.engine.hostSampleRate, 44100.0);
    EXPECT_EQ (processor.engine.model->seed, processor.seed);
    // The change is still pending after construction: nothing has consumed the bit yet.
    EXPECT_TRUE (parameterOf (processor, PickupType).testChangeBits (Parameter::dspChange));
    EXPECT_NEAR (processor.displayFrequencies.front(), 15.0, 1.0e-9);
    EXPECT_NEAR (processor.displayFrequencies.back(), 30000.0, 1.0e-6);
    EXPECT_EQ (processor.displayGrid.size(), 100u);
    EXPECT_EQ (processor.hostBypassFade.length, 1600u);
    EXPECT_TRUE (processor.neverRealtime.load());

    EXPECT_TRUE (processor.refreshThread.isThreadRunning());
    EXPECT_EQ (processor.refreshThread.getThreadName(), "model");
}

TEST (VmrGravoraVeAudioProcessor, SeedsAreDrawnPerInstanceBelowTheLimit)
{
    VmrGravoraVeAudioProcessor first, second;
    for (const auto* processor : { &first, &second })
    {
        EXPECT_GE (processor->seed, 0);
        // The limit itself is excluded, so the largest seed that passes is 9999998.
        EXPECT_LT (processor->seed, 9999999);
    }
    EXPECT_NE (first.seed, second.seed);
}

TEST (VmrGravoraVeAudioProcessor, DefaultSnapsUnlessTheSettingsHoldOne)
{
    SettingsFileLocation location (gravoraProductInfo());
    // The setting must be stored before the processor is constructed, because the snaps are
    // checked straight after construction with no later reload.
    SettingsStore::shared().setGlobalSetting (location, "snap", "HPFreq", "20,40");
    VmrGravoraVeAudioProcessor processor;

    const SnapCase defaults[] {
        { HPFreq, "20,40" }, // from the settings
        { EllipticalHPFreq, "40,60,80,120,160,240,320" },
        { VelocityLPFreq, ":::1000L" },
        { LatheGain, ":::0.5" },
        { InputTrim, ":::0.5" },
        { LatheWidth, ":::5" },
        { HostPlayheadDiscPos, ":::5" },
        { PickupDustLevel, ":::1" },
        { PickupCrackleAmount, ":::5" },
        { PickupClicksAmount, ":::5" },
        { PickupWearAmount, ":::5" },
        { PickupNoiseLevel, ":::1" },
        { ExcursionThreshold, ":::0.1" },
        { WidthThreshold, ":::0.1" },
        { VelocityThreshold, ":::0.01" },
        { LandThreshold, ":::0.1" },
    };
    for (const auto& c : defaults)
        EXPECT_EQ (parameterOf (processor, c.index).getSnapPointsText(), snapTextFor (c.index, c.pattern)) << c.index;
    // Shows that the HPFreq row can fail: if both patterns gave the same text, the row could not
    // tell the stored setting from the other pattern.
    EXPECT_NE (snapTextFor (HPFreq, "20,40"), snapTextFor (HPFreq, "15,30,40,50,60,70,80,90"));
}

TEST (VmrGravoraVeAudioProcessor, RefreshThreadComputesChangedSetsAndStops)
{
    VmrGravoraVeAudioProcessor processor;
    auto& set = processor.getCoarseSet (0);
    {
        // The refresh thread already runs from construction, so the set is filled under its mutex.
        // The inner scope releases the lock before the wait below; holding it there would keep the
        // thread from the set.
        const juce::ScopedLock lock (processor.refreshThread.refreshMutex);
        // The range ends at 20 * 44100 = 882000 samples, 20 seconds at this rate.
        ASSERT_TRUE (set.setRange (0, (std::int64_t) (20 * 44100.0), 45.0, 0.5, 44100.0));
        ASSERT_TRUE (set.setDiscParameters (0.146, 0.06, 45.0, 65e-6, 12.5e-6, 0.0, 1.0, 1.0, 1.1140846016432676e-05,
                                            1.0, 1.0));
        AudioSlotRecord record;
        record.values = { -0.5f, 0.5f, 0.1f, -0.1f, 0.2f, 0.05f };
        for (int point = 0; point < 100; ++point)
            set.storePoint (point, record);
    }

    EXPECT_TRUE (eventually ([&] { return set.takeLatestModel() != nullptr; }));
    // A true result means that the thread ended by itself within 30 seconds; JUCE returns false if
    // it had to be killed.
    EXPECT_TRUE (processor.refreshThread.stopThread (30000));
    EXPECT_FALSE (processor.refreshThread.isThreadRunning());
}

TEST (VmrGravoraVeAudioProcessor, UnchangedQualityModeTakesNoLock)
{
    VmrGravoraVeAudioProcessor processor;
    const int mode = processor.engine.oversamplingMode;
    // Created after the processor and after the mode is read, so that only the two setQualityMode
    // calls are watched.
    testsupport::RealtimeGuard guard;
    processor.setQualityMode (mode);
    processor.setQualityMode (3); // not a mode
    EXPECT_TRUE (guard.stop().isClean());
}

TEST (VmrGravoraVeAudioProcessor, QualityChangeRepreparesAndMarksRateDependentParameters)
{
    VmrGravoraVeAudioProcessor processor;
    auto& parameters = processor.controller.getManager();
    // Consumes the bits that construction left, so that any bit found at the end was set by the
    // quality change.
    for (int i = 0; i < parameters.size(); ++i)
        parameters.getParameter (i).consumeChangeBits (Parameter::allChanges);

    const int preciseFactor = processor.engine.oversamplingFactor;
    processor.setQualityMode (0);

    EXPECT_EQ (processor.engine.oversamplingMode, 0);
    EXPECT_LT (processor.engine.oversamplingFactor, preciseFactor);
    EXPECT_EQ (processor.getLatencySamples(), processor.engine.getLatencySamples (false));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& parameter = parameters.getParameter (i);
        // Compares both ways: a flagged parameter without the bit fails, and so does an unflagged
        // one with it.
        EXPECT_EQ (parameter.testChangeBits (Parameter::hostChange),
                   (parameter.getFlags() & Parameter::dependsOnSampleRate) != 0)
            << i;
    }
}

TEST (VmrGravoraVeAudioProcessor, EveryNewEditorAsksForTheCoarseModelAgain)
{
    VmrGravoraVeAudioProcessor processor;
    EXPECT_TRUE (processor.hasEditor());
    for (int i = 0; i < 2; ++i)
    {
        CoarsePlacementModel model;
        // The address of a local model serves only as a non-null marker that createEditor must
        // clear. The second round shows that this happens for later editors too, not just for the
        // first.
        processor.lastCoarseModel = &model;
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        EXPECT_NE (editor, nullptr);
        EXPECT_EQ (processor.lastCoarseModel, nullptr);
    }
}

namespace
{
// Records which parameters reach the engine.
struct DispatchRecorder : VmrGravoraVeAudioProcessor
{
    std::vector<int> dispatched;
    // Replaces the base method without calling it, so indices are only noted here. Calls made by
    // the base constructor do not arrive, since the override is not yet in force then.
    void parameterChanged (int index) override { dispatched.push_back (index); }
};
} // namespace

TEST (VmrGravoraVeAudioProcessor, ApplyingASidePointsTheEngineAtItAndDispatchesItsParameters)
{
    DispatchRecorder processor;
    // Gets the dispatch of all parameters over with before the list is cleared, so that what is
    // recorded later comes from applying the side.
    processor.updateAllDspParameters();
    processor.dispatched.clear();
    // The second side is an exact copy of the first, so the dispatch expected below cannot depend
    // on a value having changed. The engine is given the same count of two before side 1 is
    // selected.
    processor.sides.discSides.push_back (processor.sides.discSides.front());
    processor.engine.setSideCount (2);

    ASSERT_TRUE (processor.sides.setSelectedSide (1));
    processor.applySideSettings();
    EXPECT_EQ (processor.engine.model->selectedSide, 1);
    // Both lists are sorted because the order of dispatch does not matter here. A missing, extra
    // or repeated index still fails the comparison.
    std::sort (processor.dispatched.begin(), processor.dispatched.end());
    std::vector<int> sideIndices (SideParameterIndices.begin(), SideParameterIndices.end());
    std::sort (sideIndices.begin(), sideIndices.end());
    EXPECT_EQ (processor.dispatched, sideIndices);

    // With a single implicit side the engine must go back to side 0, although side 1 was the last
    // one selected.
    processor.sides.implicitSingleSide = true;
    processor.applySideSettings();
    EXPECT_EQ (processor.engine.model->selectedSide, 0);
}
