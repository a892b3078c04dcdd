/*
 * Drives parameters of a processor prepared at 48 kHz and checks what arrives in the engine, the
 * playback model and the coarse placement settings. A value goes in through the fixture's set,
 * through the parameter object or through the host-side adapter, and the result is read straight
 * from the processor's own state. Where a test writes past set and then reads the processor or
 * engine, it calls dispatch in between. State carries over from one set to the next within a test,
 * so the order of the calls is part of each case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DriverTestSupport.h"
#include "product/processor/BaseDistanceParameter.h"

using namespace ProductParameters;

namespace
{
struct ParameterChanges : public drivertest::ProcessorFixture
{
    // The rate enters expected values below: the automated position in samples and the normalised
    // low-pass frequency.
    ParameterChanges() { prepare (48000.0); }

    CoarsePlacementSettings selectedSettings() { return processor.getCoarseSet (0).getSettings(); }

    std::int64_t recordedPoints()
    {
        auto& buffer = processor.engine.disc.grooveBuffer;
        return buffer.recording->count;
    }

    // Gives a test something to lose: a count of zero after a parameter change proves a reset only
    // if a point was there before. The position is one past the last recorded one, so the helper
    // can be called again after the recording was emptied.
    void recordAPoint()
    {
        auto& buffer = processor.engine.disc.grooveBuffer;
        buffer.allocateRecording();
        buffer.record (buffer.recording->lastPosition + 1, false, {});
        ASSERT_GT (recordedPoints(), 0);
    }
};
} // namespace

// Full scale is 30 minutes counted in samples: 1800 s * 48000 = 86400000.
TEST_F (ParameterChanges, AutomatedPositionSpansHalfAnHour)
{
    clock.setMilliseconds (7000);
    parameter (AutomatedPlayheadPosition).setNormalisedValue (false, Parameter::allChanges, 1.0f);
    dispatch();
    EXPECT_EQ (processor.automatedPosition, 86400000);
    EXPECT_EQ (processor.automatedChangeMs, 7000u);

    // The clock now stands at 7500, so a stamp still at 7000 shows that this second call, with the
    // same value but the first argument true, did not count as a new change.
    clock.advanceMilliseconds (500);
    parameter (AutomatedPlayheadPosition).setNormalisedValue (true, Parameter::allChanges, 1.0f);
    dispatch();
    EXPECT_EQ (processor.automatedChangeMs, 7000u);
}

TEST_F (ParameterChanges, ImperialDistancesSwitchTheGrooveTableAndTheDistanceUnits)
{
    set (GrooveWidthPreset, 0.0);
    set (ImperialDistances, 0.0);
    EXPECT_DOUBLE_EQ (selectedSettings().grooveWidth, 65.0e-6);
    EXPECT_DOUBLE_EQ (selectedSettings().land, 12.5e-6);

    // The imperial table is in round mils of 25.4 um: a groove of 2 mil is 50.8 um, a land of 0.5
    // mil is 12.7 um, and the next preset's 3 mil is 76.2 um.
    set (ImperialDistances, 1.0);
    EXPECT_DOUBLE_EQ (selectedSettings().grooveWidth, 50.8e-6);
    EXPECT_DOUBLE_EQ (selectedSettings().land, 12.7e-6);
    for (const int index : { ExcursionThreshold, WidthThreshold, LandThreshold })
    {
        auto* distance = dynamic_cast<BaseDistanceParameter*> (&parameter (index));
        // The pointer cast yields null for another parameter type, and the assertion ends the test
        // before it is dereferenced.
        ASSERT_NE (distance, nullptr);
        EXPECT_TRUE (distance->isImperial()) << index;
    }

    set (GrooveWidthPreset, 1.0);
    EXPECT_DOUBLE_EQ (selectedSettings().grooveWidth, 76.2e-6);
}

TEST_F (ParameterChanges, GeometryReachesEngineAndCoarseModel)
{
    // Zero width is held at a floor of 1e-4 in the engine, while the coarse model's vertical gain
    // goes to exactly zero.
    set (LatheWidth, 0.0);
    EXPECT_DOUBLE_EQ (processor.engine.latheWidth, 1.0e-4);
    EXPECT_DOUBLE_EQ (selectedSettings().verticalGain, 0.0);

    set (LatheWidth, 50.0);
    set (LatheGain, -6.0);
    EXPECT_DOUBLE_EQ (processor.engine.latheWidth, 0.5);
    EXPECT_NEAR (processor.engine.latheGain, std::pow (10.0, -6.0 / 20.0), 1.0e-12);
    EXPECT_NEAR (selectedSettings().lateralGain, std::pow (10.0, -6.0 / 20.0), 1.0e-12);
    EXPECT_TRUE (processor.responseCurveDirty);

    // Diameters in millimetres become radii in metres through the factor 0.0005: 292.6 gives
    // 0.1463 and 106.4 gives 0.0532.
    set (DiscDiameterType, 2.0);
    set (DiscSpeedRPM, 1.0);
    EXPECT_DOUBLE_EQ (selectedSettings().outerRadius, 292.6 * 0.0005);
    EXPECT_DOUBLE_EQ (selectedSettings().innerRadius, 106.4 * 0.0005);
    EXPECT_DOUBLE_EQ (selectedSettings().rpm, 45.0);

    // 100 percent lands on the inner radius, and the model and the groove buffer each keep a copy
    // that must agree.
    set (HostPlayheadDiscPos, 100.0);
    EXPECT_DOUBLE_EQ (processor.engine.model->manualRadius, 106.4 * 0.0005);
    EXPECT_DOUBLE_EQ (processor.engine.disc.grooveBuffer.manualRadius, 106.4 * 0.0005);
}

TEST_F (ParameterChanges, VariableToFixedPitchInManualModeStartsABlankGroove)
{
    set (HostPlayHeadSync, 0.0);
    set (PitchModePreset, 0.0);
    recordAPoint();

    set (PitchModePreset, 1.0);
    EXPECT_EQ (recordedPoints(), 0);
    EXPECT_DOUBLE_EQ (processor.engine.model->fixedPitch, 1.0 / 7000.0);
    EXPECT_DOUBLE_EQ (selectedSettings().fixedPitch, 1.0 / 7000.0);

    // The switch emptied the recording, so a new point is needed to show that a change of groove
    // width alone keeps it, although the fixed pitch moves from 1/7000 to 1/6000.
    recordAPoint();
    set (GrooveWidthPreset, 1.0); // Normal -> Deep keeps the pitch mode
    EXPECT_GT (recordedPoints(), 0);
    EXPECT_DOUBLE_EQ (processor.engine.model->fixedPitch, 1.0 / 6000.0);
}

TEST_F (ParameterChanges, DefectsOffOverrideTheDefectParameters)
{
    set (PickupDustActive, 1.0);
    set (PickupNoiseActive, 1.0);
    set (PickupRIAADecode, 2.0);
    set (PickupWearActive, 0.0);
    set (PickupWearAmount, 40.0);
    set (PickupTrackingAngleAuto, 0.0);
    set (PickupTrackingAngleValue, 3.0);
    set (PickupDefectActive, 1.0);

    auto& model = *processor.engine.model;
    auto& defects = model.playback.defects;
    // Run before and after the master switch goes off and on, so it also shows that the single
    // parameters kept their values meanwhile. A wear amount of 40 becomes 0.4 with opposite signs
    // on the two channels.
    auto expectDefectsOn = [&] {
        EXPECT_TRUE (defects.dustActive);
        EXPECT_TRUE (defects.noiseActive);
        EXPECT_EQ (model.playback.output.riaaDecodeMode, 2);
        EXPECT_FALSE (defects.wearActive);
        EXPECT_DOUBLE_EQ (defects.wear.amount.left, -0.4);
        EXPECT_DOUBLE_EQ (defects.wear.amount.right, 0.4);
        EXPECT_DOUBLE_EQ (model.pickupFilterBank.tracer.angleDegrees(), 3.0);
    };
    expectDefectsOn();

    set (PickupDefectActive, 0.0);
    EXPECT_FALSE (defects.dustActive);
    EXPECT_FALSE (defects.noiseActive);
    EXPECT_EQ (model.playback.output.riaaDecodeMode, 0);
    // With the defects off the wear stage reads as active although its own switch is off, but with
    // both amounts at zero.
    EXPECT_TRUE (defects.wearActive);
    EXPECT_EQ (defects.wear.amount.left, 0.0);
    EXPECT_EQ (defects.wear.amount.right, 0.0);

    set (PickupDefectActive, 1.0);
    expectDefectsOn();
}

TEST_F (ParameterChanges, ManualTrackingAngleIsClamped)
{
    set (PickupDefectActive, 1.0);
    set (PickupTrackingAngleAuto, 0.0);
    set (PickupTrackingAngleValue, -20.0);
    EXPECT_DOUBLE_EQ (processor.engine.model->pickupFilterBank.tracer.angleDegrees(), -6.0);
}

TEST_F (ParameterChanges, SwitchesAndGainsReachTheEngine)
{
    // The fades store an off flag, so the sense turns round: ProcessorActive at 0 sets it, Bypass
    // at 1 sets it, and EllipticalHPActive at 1 clears it.
    set (InputTrim, -6.0);
    EXPECT_NEAR (processor.inputTrimGain, std::pow (10.0, -6.0 / 20.0), 1.0e-12);
    set (ProcessorActive, 0.0);
    EXPECT_TRUE (processor.engine.chain.preprocessorFade.off);
    set (LatheActive, 0.0);
    EXPECT_TRUE (processor.engine.modelFade.off);
    set (Bypass, 1.0);
    EXPECT_TRUE (processor.engine.chain.bypassFade.off);
    set (PickupDelta, 1.0);
    EXPECT_TRUE (processor.engine.model->playback.pickupDelta);
    set (AutomatedPlayhead, 1.0);
    EXPECT_TRUE (processor.automatedPlayhead);
    set (EllipticalHPActive, 1.0);
    EXPECT_FALSE (processor.engine.chain.ellipticalHighPass.fade.off);
    // The expected frequency is read back from the parameter, so it follows the value really held;
    // 12000 Hz at 48 kHz is about 0.25.
    set (VelocityLPFreq, 12000.0);
    EXPECT_DOUBLE_EQ (processor.engine.chain.velocityLowPass.designValues.fcNorm,
                      parameter (VelocityLPFreq).getProcessingValue() / 48000.0);
}

TEST_F (ParameterChanges, HostPlayheadSyncSwitchesTheModelMode)
{
    set (HostPlayHeadSync, 1.0);
    EXPECT_EQ (processor.engine.model->manualMode, 0);
    set (HostPlayHeadSync, 0.0);
    EXPECT_EQ (processor.engine.model->manualMode, 1);
}

// The editor's breaker banner tells what a tripped breaker leaves playing, by the monitor,
// the lathe switch and Bypass, whichever way they were set.
TEST_F (ParameterChanges, TheTrippedOutputFollowsMonitorLatheAndBypass)
{
    struct Case
    {
        const char* name;
        int pickupType;
        bool latheActive, bypass;
        int expected;
    };
    const Case cases[] = {
        { "Lathe: Input", 0, true, false, TrippedOutput::input },
        { "Lathe: Feedbk", 1, true, false, TrippedOutput::limitedFeedback },
        { "Pickup: Hifi", 2, true, false, TrippedOutput::silence },
        { "Pickup: Club", 3, true, false, TrippedOutput::silence },
        { "Pickup: Midfi", 4, true, false, TrippedOutput::silence },
        { "Lathe Active off", 3, false, false, TrippedOutput::input },
        { "Bypass", 1, true, true, TrippedOutput::input },
    };
    // Each row sets all three parameters because the processor keeps the previous row's values.
    // The last two rows use monitors that give silence or limited feedback with the lathe on and
    // no bypass, so their input result can come only from the switch under test.
    for (const auto& c : cases)
    {
        set (PickupType, c.pickupType);
        set (LatheActive, c.latheActive ? 1.0 : 0.0);
        set (Bypass, c.bypass ? 1.0 : 0.0);
        EXPECT_EQ ((int) processor.getDataValue (ProcessorDataId::TrippedOutput), c.expected) << c.name;
    }
}

namespace
{
// The host's order is looked up through getHostPosition, as a parameter index need not be its
// place in the host's list.
VeltmoorAudioProcessorParameter& hostParameter (VmrGravoraVeAudioProcessor& p, int index)
{
    return *p.hostParameters[(std::size_t) p.getHostPosition (index)];
}
} // namespace

// A host's value half-way between two steps, sent from another step, is held at the step
// its text names, and the engine plays that step, as it did before values were held.
TEST_F (ParameterChanges, HostValuesHalfWayBetweenStepsPlayTheStepTheirTextNames)
{
    const auto rpm = [this] { return processor.engine.model->rpm; };
    const auto quality = [this] { return (double) processor.engine.oversamplingMode; };
    const auto pickup = [this] { return (double) processor.engine.model->pickupType; };
    const struct
    {
        int index;
        // With five steps 0.25 apart, 0.625 is step 2.5 and is held at 0.75, step 3. The values
        // are exact binary fractions, so the floats can be compared for equality. In each row the
        // starting step differs from the held one, so a value that never moved would fail.
        float from, sent, held;
        const char* text;
        // Each lambda has its own type, and std::function lets them share one field. They look up
        // the engine when called, after the change has been dispatched.
        std::function<double()> played;
        double expected;
    } cases[] = {
        { DiscSpeedRPM, 0.0f, 0.625f, 0.75f, "22.5", rpm, 22.5 },
        { DiscSpeedRPM, 0.75f, 0.125f, 0.25f, "45", rpm, 45.0 },
        { DiscSpeedRPM, 0.0f, 0.875f, 1.0f, "78", rpm, 78.0 },
        { Quality, 0.0f, 0.5f, 1.0f, "Precise", quality, 1.0 },
        { PickupType, 0.0f, 0.625f, 0.75f, "Pickup: Club", pickup, 3.0 },
        { PickupType, 1.0f, 0.375f, 0.5f, "Pickup: Hifi", pickup, 2.0 },
        { PickupType, 0.5f, 0.125f, 0.25f, "Lathe: Feedbk", pickup, 1.0 },
    };
    for (const auto& c : cases)
    {
        auto& adapter = hostParameter (processor, c.index);
        const auto label = parameter (c.index).getName() + " " + juce::String (c.sent);
        adapter.setValue (c.from);
        dispatch();
        // The text is asked for while the parameter still stands at the starting step, so it must
        // come from the value passed in and not from the current one.
        const auto textSent = adapter.getText (c.sent, 64);
        adapter.setValue (c.sent);
        dispatch();
        EXPECT_EQ (adapter.getValue(), c.held) << label;
        EXPECT_EQ (textSent, c.text) << label;
        EXPECT_EQ (adapter.getCurrentValueAsText(), c.text) << label;
        EXPECT_DOUBLE_EQ (c.played(), c.expected) << label;
    }
}

// Every half step of every stepped parameter is held at the step its own readings give it.
TEST_F (ParameterChanges, EveryHalfStepIsHeldAtTheStepItsReadingsGive)
{
    for (int index = 0; index < ProductParameters::count; ++index)
    {
        auto& framework = parameter (index);
        // Stopping one short of the maximum keeps step + 0.5 inside the range, and a parameter
        // that reports zero steps is skipped.
        for (int step = framework.getMinimumInt(); step < framework.getMaximumInt() && framework.getNumSteps() != 0; ++step)
        {
            auto& adapter = hostParameter (processor, index);
            const float sent = framework.valueToNormalised (step + 0.5);
            // The parameter itself takes the half step first and its number and text are noted as
            // the reference. Only then does the adapter send the same value, which must leave both
            // readings alone and report the whole step: on an even 0 to 4 range, 0.625 read as 3
            // is reported as 0.75.
            framework.setNormalisedValue (false, Parameter::allChanges, sent);
            const int read = framework.getIntValue();
            const auto text = framework.getValueText();
            adapter.setValue (sent);
            const auto label = framework.getName() + " " + juce::String (sent);
            EXPECT_EQ (framework.getIntValue(), read) << label;
            EXPECT_EQ (framework.getValueText(), text) << label;
            EXPECT_EQ (adapter.getValue(), framework.valueToNormalised (read)) << label;
        }
    }
}
