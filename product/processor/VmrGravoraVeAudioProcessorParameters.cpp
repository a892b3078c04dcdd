// Parameter changes to the engine. Every call comes from the framework's dispatch with the
// audio callback lock held, so the engine fields written here need no further lock.
// Parameters that act together are applied from whichever of them comes first, the
// others' DSP bits cleared so that a group is designed once per pass.
#include "product/processor/VmrGravoraVeAudioProcessor.h"

#include <cmath>

#include "product/processor/BaseDistanceParameter.h"
#include "product/processor/DiscGeometry.h"
#include "product/processor/MarkerTime.h"

using namespace ProductParameters;

namespace
{
// The lathe's side gain never reaches zero, so the mid/side matrix stays invertible.
constexpr double minimumLatheWidth = 1e-4;
// The input meters read the lathe's input 6 dB up.
const double inputMeterGain = std::pow (10.0, 6.0 / 20.0);
constexpr double automatedSpanSeconds = 1800.0;
constexpr double maximumTrackingAngle = 6.0;
} // namespace

void VmrGravoraVeAudioProcessor::clearDspBits (std::initializer_list<int> indices)
{
    for (const int index : indices)
        parameter (index).consumeChangeBits (Parameter::dspChange);
}

void VmrGravoraVeAudioProcessor::markForDsp (std::initializer_list<int> indices)
{
    for (const int index : indices)
        parameter (index).setChangeBits (Parameter::dspChange);
}

void VmrGravoraVeAudioProcessor::parameterChanged (int index)
{
    auto& model = *engine.model;
    auto& chain = engine.chain;
    const auto& changed = parameter (index);

    switch (index)
    {
        case HostPlayHeadSync: applyPlayheadSync(); break;
        case HostPlayheadDiscPos: applyManualRadius(); break;
        case DiscDiameterType:
            markForDsp ({ HostPlayheadDiscPos });
            model.grooveBuffer.emptyRecording();
            [[fallthrough]];
        case DiscSpeedRPM:
        case GrooveWidthPreset:
        case PitchModePreset:
            if (applyRange())
                applyGeometry();
            break;
        case ProcessorActive:
            chain.preprocessorFade.off = ! changed.getBoolValue();
            applyEdit();
            break;
        case EllipticalHPActive:
        case EllipticalHPFreq:
        case EllipticalHPSlope: designPreprocessor (EllipticalHPActive, EllipticalHPFreq, EllipticalHPSlope); break;
        case ExcursionHPActive:
        case HPFreq:
        case HPSlope: designPreprocessor (ExcursionHPActive, HPFreq, HPSlope); break;
        case VelocityLPActive:
        case VelocityLPFreq:
        case VelocityLPSlope: designPreprocessor (VelocityLPActive, VelocityLPFreq, VelocityLPSlope); break;
        case InputTrim:
            inputTrimGain = changed.getProcessingValue();
            applyEdit();
            break;
        case LatheActive:
            engine.modelFade.off = ! changed.getBoolValue();
            updatePreviewLatency();
            break;
        case LatheGain:
        case LatheWidth: applyGeometry(); break;
        case PickupType: applyPickup(); break;
        case PickupDelta: model.playback.pickupDelta = changed.getBoolValue(); break;
        case PickupWearActive:
        case PickupWearAmount: applyWear(); break;
        case PickupDustActive:
        case PickupDustLevel:
        case PickupCrackleAmount:
        case PickupClicksAmount: applyDust(); break;
        case PickupNoiseActive:
        case PickupNoiseLevel: applyNoise(); break;
        case PickupRIAADecode: model.playback.output.riaaDecodeMode = defectsActive ? changed.getIntValue() : 0; break;
        case PickupTrackingAngleAuto:
        case PickupTrackingAngleValue: applyTrackingAngle(); break;
        case PickupDefectActive: applyDefectsActive(); break;
        case ImperialDistances: applyImperialDistances(); break;
        case CircuitBreaker:
        {
            const int mode = changed.getIntValue();
            model.cutterHead.setBreakerMode (mode > 1   ? CutterHead::BreakerMode::action
                                             : mode > 0 ? CutterHead::BreakerMode::indication
                                                        : CutterHead::BreakerMode::off);
            break;
        }
        case Quality: setQualityMode (changed.getIntValue()); break;
        case Bypass:
            clearDspBits ({ Bypass });
            chain.bypassFade.off = changed.getBoolValue();
            break;
        case AutomatedPlayhead: automatedPlayhead = changed.getBoolValue(); break;
        case AutomatedPlayheadPosition: applyAutomatedPosition(); break;
        case ReportPreviewLatency:
            engine.reportPreviewLatency = changed.getBoolValue();
            engine.updateLatencyDelays();
            reportLatency();
            break;
        default:
            // The meter pitch type, the unevenness, the thresholds and MasterBypass are read elsewhere.
            break;
    }
}

//==============================================================================
void VmrGravoraVeAudioProcessor::applyPlayheadSync()
{
    auto& model = *engine.model;
    if (parameter (HostPlayHeadSync).getBoolValue())
    {
        if (model.manualMode != 0)
        {
            model.manualMode = 0;
            model.beginSeek (model.position.modelPosition);
        }
        // Range and geometry are applied again for the side the model now follows.
        markForDsp ({ GrooveWidthPreset });
    }
    else if (model.manualMode != 1)
    {
        model.manualMode = 1;
        model.resetState();
    }
}

void VmrGravoraVeAudioProcessor::applyManualRadius()
{
    const auto& size = DiscGeometry::lookup (DiscGeometry::discSizes, parameter (DiscDiameterType).getIntValue());
    const double outer = size.outerDiameter * 0.0005, inner = size.innerDiameter * 0.0005;
    const double radius = outer - (outer - inner) * parameter (HostPlayheadDiscPos).getValue() / 100.0;
    engine.model->manualRadius = radius;
    engine.disc.grooveBuffer.manualRadius = radius;
}

// The selected side's span from the side strings (or, until they follow a side switch the
// audio thread made, from the switch) and the disc speed. Strings whose lock is busy are
// read on the next dispatch; the span read last stands until then.
bool VmrGravoraVeAudioProcessor::applyRange()
{
    const double rpm = wantedRpm();
    if (rpm != engine.model->rpm && rebuildsInBackground())
    {
        requestModelRebuild();
        return false;
    }
    const bool switched = useSwitchedSpan;
    const bool stringsRead = switched || sides.tryReadLiveSpan (stringSpan.first, stringSpan.second);
    const auto begin = toHostSample (switched ? switchedBegin.load() : stringSpan.first);
    const auto end = toHostSample (switched ? switchedEnd.load() : stringSpan.second);
    engine.setProjectRange (begin, end, rpm, preparedSampleRate);
    clearDspBits ({ DiscSpeedRPM, GrooveWidthPreset, PitchModePreset, ImperialDistances });
    if (! stringsRead)
        markForDsp ({ GrooveWidthPreset });
    responseCurveDirty = true;
    return true;
}

void VmrGravoraVeAudioProcessor::applyGeometry()
{
    const double gain = parameter (LatheGain).getProcessingValue();
    const double widthPercent = parameter (LatheWidth).getProcessingValue();
    if (gain != curveLatheGain || widthPercent != curveLatheWidth)
    {
        curveLatheGain = gain;
        curveLatheWidth = widthPercent;
        responseCurveDirty = true;
    }
    clearDspBits ({ LatheWidth });

    auto& model = *engine.model;
    const double width = widthPercent / 100.0;
    engine.latheGain = gain;
    engine.latheWidth = std::max (width, minimumLatheWidth);
    model.groovePitch.lateralScale = model.groovePitch.verticalScale = 1.0;
    model.inputMeters.inputMeterGain = inputMeterGain;
    model.cutInput.excursionScale = DiscGeometry::excursionScale;
    model.playbackMeters.playbackScale = DiscGeometry::excursionScale;

    const int preset = parameter (GrooveWidthPreset).getIntValue();
    const double fixedPitch = parameter (PitchModePreset).getIntValue() == 1
                                  ? DiscGeometry::lookup (DiscGeometry::fixedPitches, preset)
                                  : 0.0;
    const auto& groove = DiscGeometry::lookup (parameter (ImperialDistances).getBoolValue() ? DiscGeometry::imperialGrooves
                                                                                             : DiscGeometry::metricGrooves,
                                               preset);
    const auto& size = DiscGeometry::lookup (DiscGeometry::discSizes, parameter (DiscDiameterType).getIntValue());
    const double rpm = DiscGeometry::lookup (DiscGeometry::rpmTable, parameter (DiscSpeedRPM).getIntValue());
    // Settings the set's input mutex kept out are given again on the next dispatch.
    if (auto* set = findSelectedSet())
        if (! set->setDiscParameters (size.outerDiameter * 0.0005, size.innerDiameter * 0.0005, rpm, groove.width,
                                      groove.land, fixedPitch, gain, width, DiscGeometry::excursionScale, 1.0, 1.0,
                                      CoarsePlacementSet::Wait::no))
            markForDsp ({ LatheWidth });
    applyFixedPitch (fixedPitch);
    updatePreviewLatency();
}

// Between variable and fixed pitch the groove so far no longer fits: manual mode starts a
// blank groove, sync mode places the model again.
void VmrGravoraVeAudioProcessor::applyFixedPitch (double fixedPitch)
{
    auto& model = *engine.model;
    const bool modeChanges = (fixedPitch == 0.0) != (model.fixedPitch == 0.0);
    model.fixedPitch = fixedPitch;
    if (! modeChanges)
        return;

    if (model.manualMode != 0)
    {
        model.grooveBuffer.emptyRecording();
        model.grooveFootprint.restart = true;
        model.resetState();
    }
    else
    {
        // Laid over the blocks that follow: a change while audio runs costs no block the refill.
        model.beginSeek (model.position.modelPosition);
    }
}

void VmrGravoraVeAudioProcessor::applyEdit()
{
    // An edit of the preprocessing alone invalidates what the side's played points showed.
    if (controller.changeReasons.load() == ParamController::parameterEdited)
        if (auto* set = findSelectedSet())
            set->clearTouchedPoints();
    responseCurveDirty = true;
}

void VmrGravoraVeAudioProcessor::designPreprocessor (int active, int frequency, int slope)
{
    clearDspBits ({ active, frequency, slope });
    auto& chain = engine.chain;
    const bool on = parameter (active).getBoolValue();
    const double fcNorm = parameter (frequency).getProcessingValue() / preparedSampleRate;
    const int slopeIndex = parameter (slope).getIntValue();

    if (active == EllipticalHPActive)
    {
        chain.ellipticalHighPass.fade.off = ! on;
        chain.ellipticalHighPass.design (fcNorm, slopeIndex);
    }
    else if (active == ExcursionHPActive)
    {
        chain.excursionHighPass.fade.off = ! on;
        chain.excursionHighPass.design (fcNorm, slopeIndex);
    }
    else
    {
        chain.velocityLowPass.fade.off = ! on;
        chain.velocityLowPass.designValues = { fcNorm, slopeIndex, fcNorm };
        chain.velocityLowPass.design (fcNorm, slopeIndex);
    }
    applyEdit();
}

//==============================================================================
void VmrGravoraVeAudioProcessor::applyPickup()
{
    // The model designs the pickup bank and the playback equalisers for its rate.
    engine.model->setPickupType (parameter (PickupType).getIntValue());
    updatePreviewLatency();
}

void VmrGravoraVeAudioProcessor::applyWear()
{
    clearDspBits ({ PickupWearActive, PickupWearAmount });
    auto& defects = engine.model->playback.defects;
    const double amount = defectsActive ? parameter (PickupWearAmount).getValue() / 100.0 : 0.0;
    defects.wearActive = ! defectsActive || parameter (PickupWearActive).getBoolValue();
    defects.wear.amount = { -amount, amount };
}

void VmrGravoraVeAudioProcessor::applyDust()
{
    clearDspBits ({ PickupDustActive, PickupDustLevel, PickupCrackleAmount, PickupClicksAmount });
    auto& model = *engine.model;
    model.playback.defects.dustActive = parameter (PickupDustActive).getBoolValue() && defectsActive;
    model.playback.defects.dustGain = parameter (PickupDustLevel).getProcessingValue();
    model.crackleL.amount = model.crackleR.amount = parameter (PickupCrackleAmount).getValue() / 100.0;
    model.clicksL.amount = model.clicksR.amount = parameter (PickupClicksAmount).getValue() / 100.0;
}

void VmrGravoraVeAudioProcessor::applyNoise()
{
    clearDspBits ({ PickupNoiseActive, PickupNoiseLevel });
    auto& defects = engine.model->playback.defects;
    defects.noiseActive = parameter (PickupNoiseActive).getBoolValue() && defectsActive;
    defects.noiseGain = parameter (PickupNoiseLevel).getProcessingValue();
}

// A manual angle is applied again on every call; the automatic angle follows the arm.
void VmrGravoraVeAudioProcessor::applyTrackingAngle()
{
    clearDspBits ({ PickupTrackingAngleAuto, PickupTrackingAngleValue });
    const bool automatic = parameter (PickupTrackingAngleAuto).getBoolValue() || ! defectsActive;
    const double degrees = juce::jlimit (-maximumTrackingAngle, maximumTrackingAngle,
                                         parameter (PickupTrackingAngleValue).getValue());
    auto& tracer = engine.model->pickupFilterBank.tracer;
    if (automatic)
        tracer.setAutomaticAngle();
    else
        tracer.setManualAngle (degrees);
}

// The defect cases read defectsActive, so they are run again on the next pass.
void VmrGravoraVeAudioProcessor::applyDefectsActive()
{
    const bool active = parameter (PickupDefectActive).getBoolValue();
    if (active == defectsActive)
        return;
    defectsActive = active;
    markForDsp ({ PickupDustActive, PickupNoiseActive, PickupWearActive, PickupTrackingAngleAuto, PickupRIAADecode });
}

void VmrGravoraVeAudioProcessor::applyImperialDistances()
{
    const bool imperial = parameter (ImperialDistances).getBoolValue();
    auto& manager = controller.getManager();
    for (int i = 0; i < manager.size(); ++i)
    {
        auto* distance = dynamic_cast<BaseDistanceParameter*> (&manager.getParameter (i));
        if (distance != nullptr && distance->isImperial() != imperial)
        {
            distance->setImperial (imperial);
            markForDsp ({ i });
        }
    }
    if (applyRange())
        applyGeometry();
}

void VmrGravoraVeAudioProcessor::applyAutomatedPosition()
{
    const double x = parameter (AutomatedPlayheadPosition).getNormalisedValue();
    const auto position = (std::int64_t) std::floor (x * automatedSpanSeconds * preparedSampleRate + 0.5);
    if (position == automatedPosition)
        return;
    automatedPosition = position;
    automatedChangeMs = nowMilliseconds();
}
