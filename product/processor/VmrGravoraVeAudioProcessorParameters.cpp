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
    // A model being built for a hand-over read the parameters before this change.
    dispatchedSinceStandby.fetch_or (std::uint64_t { 1 } << index);
    dispatchedSinceUpcoming.fetch_or (std::uint64_t { 1 } << index);
    if (waitsForHandOverFade (index))
        return;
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
        case PickupType:
            // A model already playing the type (one that took it over, having waited for its
            // hand-over) would fade out and in again.
            if (changed.getIntValue() == model.pickupType)
                break;
            applyToModel (PickupType, model);
            updatePreviewLatency();
            break;
        // Each group is applied once per pass.
        case PickupWearActive:
        case PickupWearAmount:
            clearDspBits ({ PickupWearActive, PickupWearAmount });
            applyToModel (index, model);
            break;
        case PickupDustActive:
        case PickupDustLevel:
        case PickupCrackleAmount:
        case PickupClicksAmount:
            clearDspBits ({ PickupDustActive, PickupDustLevel, PickupCrackleAmount, PickupClicksAmount });
            applyToModel (index, model);
            break;
        case PickupNoiseActive:
        case PickupNoiseLevel:
            clearDspBits ({ PickupNoiseActive, PickupNoiseLevel });
            applyToModel (index, model);
            break;
        case PickupTrackingAngleAuto:
        case PickupTrackingAngleValue:
            clearDspBits ({ PickupTrackingAngleAuto, PickupTrackingAngleValue });
            applyToModel (index, model);
            break;
        case PickupDelta:
        case PickupRIAADecode:
        case PickupDefectActive:
        case CircuitBreaker: applyToModel (index, model); break;
        case ImperialDistances: applyImperialDistances(); break;
        case Quality: setQualityMode (wantedQualityMode()); break;
        case Bypass:
            clearDspBits ({ Bypass });
            chain.bypassFade.off = changed.getBoolValue();
            break;
        case AutomatedPlayhead: automatedPlayhead = changed.getBoolValue(); break;
        case AutomatedPlayheadPosition: applyAutomatedPosition(); break;
        case ReportPreviewLatency:
            engine.reportPreviewLatency = changed.getBoolValue();
            updateLatencyDelays();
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
    const int wasManual = model.manualMode;
    applyToModel (HostPlayHeadSync, model);
    if (model.manualMode == 0)
    {
        if (wasManual != 0)
            model.beginSeek (model.position.modelPosition);
        // Range and geometry are applied again for the side the model now follows.
        markForDsp ({ GrooveWidthPreset });
    }
    else if (wasManual != 1)
    {
        model.resetState();
    }
}

void VmrGravoraVeAudioProcessor::applyManualRadius()
{
    applyToModel (HostPlayheadDiscPos, *engine.model);
    engine.disc.grooveBuffer.manualRadius = engine.model->manualRadius;
}

// The selected side's span from the side strings (or, until they follow a side switch the
// audio thread made, from the switch) and the disc speed. Strings whose lock is busy are
// read on the next dispatch; the span read last stands until then.
bool VmrGravoraVeAudioProcessor::applyRange()
{
    const double rpm = wantedRpm();
    if (rpm != liveModel().rpm && rebuildsInBackground())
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

    const double width = widthPercent / 100.0;
    engine.latheGain = gain;
    engine.latheWidth = std::max (width, minimumLatheWidth);
    applyToModel (LatheGain, *engine.model);

    const int preset = parameter (GrooveWidthPreset).getIntValue();
    const double fixedPitch = wantedFixedPitch();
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
    applyToModel (PitchModePreset, model);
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
        // While a real-time render runs, its kernel is made over the blocks that follow.
        if (rebuildsInBackground())
            chain.ellipticalHighPass.requestDesign (fcNorm, slopeIndex);
        else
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
double VmrGravoraVeAudioProcessor::wantedFixedPitch()
{
    return parameter (PitchModePreset).getIntValue() == 1
               ? DiscGeometry::lookup (DiscGeometry::fixedPitches, parameter (GrooveWidthPreset).getIntValue())
               : 0.0;
}

void VmrGravoraVeAudioProcessor::applyAllToModel (LatheModel& model)
{
    model.selectedSide = sides.implicitSingleSide ? 0 : sides.selectedSide.load();
    for (int i = 0; i < ProductParameters::count; ++i)
        applyToModel (i, model);
}

// Reads nothing but the parameters, so that a model can be given its settings on any thread.
void VmrGravoraVeAudioProcessor::applyToModel (int index, LatheModel& model)
{
    const bool defects = parameter (PickupDefectActive).getBoolValue();
    auto& playback = model.playback;
    switch (index)
    {
        case HostPlayHeadSync: model.manualMode = parameter (HostPlayHeadSync).getBoolValue() ? 0 : 1; break;
        case HostPlayheadDiscPos:
        case DiscDiameterType:
        {
            const auto& size = DiscGeometry::lookup (DiscGeometry::discSizes, parameter (DiscDiameterType).getIntValue());
            const double outer = size.outerDiameter * 0.0005, inner = size.innerDiameter * 0.0005;
            model.manualRadius = outer - (outer - inner) * parameter (HostPlayheadDiscPos).getValue() / 100.0;
            break;
        }
        case GrooveWidthPreset:
        case PitchModePreset: model.fixedPitch = wantedFixedPitch(); break;
        case LatheGain:
        case LatheWidth:
            model.groovePitch.lateralScale = model.groovePitch.verticalScale = 1.0;
            model.inputMeters.inputMeterGain = inputMeterGain;
            model.cutInput.excursionScale = DiscGeometry::excursionScale;
            model.playbackMeters.playbackScale = DiscGeometry::excursionScale;
            break;
        // The model designs the pickup bank and the playback equalisers for its rate.
        case PickupType: model.setPickupType (parameter (PickupType).getIntValue()); break;
        case PickupDelta: playback.pickupDelta = parameter (PickupDelta).getBoolValue(); break;
        case PickupWearActive:
        case PickupWearAmount:
        {
            const double amount = defects ? parameter (PickupWearAmount).getValue() / 100.0 : 0.0;
            playback.defects.wearActive = ! defects || parameter (PickupWearActive).getBoolValue();
            playback.defects.wear.amount = { -amount, amount };
            break;
        }
        case PickupDustActive:
        case PickupDustLevel:
        case PickupCrackleAmount:
        case PickupClicksAmount:
            playback.defects.dustActive = parameter (PickupDustActive).getBoolValue() && defects;
            playback.defects.dustGain = parameter (PickupDustLevel).getProcessingValue();
            model.crackleL.amount = model.crackleR.amount = parameter (PickupCrackleAmount).getValue() / 100.0;
            model.clicksL.amount = model.clicksR.amount = parameter (PickupClicksAmount).getValue() / 100.0;
            break;
        case PickupNoiseActive:
        case PickupNoiseLevel:
            playback.defects.noiseActive = parameter (PickupNoiseActive).getBoolValue() && defects;
            playback.defects.noiseGain = parameter (PickupNoiseLevel).getProcessingValue();
            break;
        case PickupRIAADecode: playback.output.riaaDecodeMode = defects ? parameter (PickupRIAADecode).getIntValue() : 0; break;
        // A manual angle is applied again on every call; the automatic angle follows the arm.
        case PickupTrackingAngleAuto:
        case PickupTrackingAngleValue:
        {
            auto& tracer = model.pickupFilterBank.tracer;
            if (parameter (PickupTrackingAngleAuto).getBoolValue() || ! defects)
                tracer.setAutomaticAngle();
            else
                tracer.setManualAngle (juce::jlimit (-maximumTrackingAngle, maximumTrackingAngle,
                                                     parameter (PickupTrackingAngleValue).getValue()));
            break;
        }
        // Every defect reads it.
        case PickupDefectActive:
            for (const int defect : { PickupWearActive, PickupDustActive, PickupNoiseActive, PickupRIAADecode,
                                      PickupTrackingAngleAuto })
                applyToModel (defect, model);
            break;
        case CircuitBreaker:
        {
            const int mode = parameter (CircuitBreaker).getIntValue();
            model.cutterHead.setBreakerMode (mode > 1   ? CutterHead::BreakerMode::action
                                             : mode > 0 ? CutterHead::BreakerMode::indication
                                                        : CutterHead::BreakerMode::off);
            break;
        }
        default: break;
    }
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
