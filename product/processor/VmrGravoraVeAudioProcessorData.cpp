/*
 * Answers requests for a value by its id and packs the result in a juce::var. The groove data is
 * copied as a snapshot, the ids in the published list are read from the readings that
 * publishReadings last stored, and the other ids are worked out from the live engine under the
 * callback lock. The helpers for those other ids take no callback lock themselves, so they rely on
 * getDataValue holding it. Some requests change state: a coarse model or a response curve is
 * handed out once, and the next request gets an empty var until there is a new one.
 */
#include "product/processor/VmrGravoraVeAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/playback/PlaybackMeters.h"
#include "product/processor/DiscGeometry.h"
#include "product/processor/ResponseCurve.h"
#include "product/processor/SideStringStates.h"

namespace
{
using Processor = VmrGravoraVeAudioProcessor;

constexpr std::uint32_t silentHostMs = 200;   // longer without a block: the position is refreshed here
constexpr std::uint32_t stoppedHostMs = 1000; // longer while playing: the host stopped calling

juce::var pair (const StereoFrame& frame)
{
    return makeValuePair (frame.left, frame.right);
}

template <std::size_t count>
bool isAmong (const int (&ids)[count], int id)
{
    return std::find (std::begin (ids), std::end (ids), id) != std::end (ids);
}

// Works from the copy alone and touches no engine state, so it needs no lock. An id added to the
// published list needs a case here too: getDataValue returns this result directly, and without a
// case that is an empty var.
juce::var readPublished (const LatheReadings& r, int id)
{
    switch (id)
    {
        case ProcessorDataId::BypassState: return r.bypassed;
        case ProcessorDataId::PreviewBufferFill: return r.previewFill;
        case ProcessorDataId::StereoSliderLevels: return pair (r.midSideLevels);
        case ProcessorDataId::StereoMeterValue: return r.correlation;
        case ProcessorDataId::OutputLevelsA: return pair (r.peakLevels);
        case ProcessorDataId::OutputLevelsB: return pair (r.averageLevels);
        case ProcessorDataId::OutputOvershoot: return pair (r.outputPeak);
        case ProcessorDataId::VelocityMeterValues: return pair (r.velocity);
        case ProcessorDataId::HeadCurrentValues: return pair (r.headCurrent);
        case ProcessorDataId::WidthMeterValue: return r.width;
        case ProcessorDataId::PitchDistanceValue: return r.pitchDistance;
        case ProcessorDataId::ThdValue: return r.thd;
        case ProcessorDataId::SnrValue: return r.snr;
        default: return {};
    }
}

int trippedOutput (const LatheEngine& engine)
{
    switch (engine.liftedOutput())
    {
        case LatheEngine::LiftedOutput::input: return TrippedOutput::input;
        case LatheEngine::LiftedOutput::limitedFeedback: return TrippedOutput::limitedFeedback;
        case LatheEngine::LiftedOutput::silence: break;
    }
    return TrippedOutput::silence;
}

// The selected side's set; null when the model has none at its index.
CoarsePlacementSet* selectedSet (Processor& p)
{
    const int index = p.engine.model->selectedSide;
    // Rejects a negative index as well as one past the end: with two sides, 0 and 1 pass, -1 and 2
    // give null.
    if (! juce::isPositiveAndBelow (index, (int) p.engine.disc.sides.size()))
        return nullptr;
    return &p.getCoarseSet (index);
}

juce::var getPlayheadInfo (Processor& p)
{
    const auto now = p.nowMilliseconds();
    // The fallback when the host gave no valid position: 96000 processed samples at 48000 Hz read
    // as 2.0 seconds.
    double position = (double) p.processedSamples / p.preparedSampleRate;
    bool playing = p.isTransportRunning();
    int valid = 0;
    if (p.playheadValid)
    {
        position = p.playheadSeconds;
        playing = p.playheadPlaying;
        valid = 1;
    }
    // Blocks that stop coming leave the last state at playing. After more than a second it is
    // reported as stopped and not valid, while the position keeps its last value.
    if (p.playheadPlaying && now - p.lastBlockMs > stoppedHostMs)
    {
        playing = false;
        valid = 0;
    }
    return juce::Array<juce::var> { position, playing, valid };
}

// The newest model of the selected side, once per model.
juce::var takeNewCoarseModel (Processor& p)
{
    auto* set = selectedSet (p);
    if (set == nullptr)
        return {};
    const auto model = set->takeLatestModel();
    if (model.get() == p.lastCoarseModel)
        return {};
    // Null is stored too, so after a spell without a model the next one counts as new, even if it
    // is the one handed out before.
    p.lastCoarseModel = model.get();
    return model != nullptr ? juce::var (model.get()) : juce::var();
}

juce::var getContentSections (Processor& p)
{
    juce::Array<juce::var> flat;
    // Begin and end times follow each other in one flat list: sections 0 to 10 and 12 to 30 give
    // 0, 10, 12, 30. An implicit single side gives an empty list.
    if (! p.sides.implicitSingleSide)
        for (const auto& [begin, end] : p.engine.getSectionTimes())
            flat.addArray ({ begin, end });
    return flat;
}

double getPreviewBufferFill (const Processor& p)
{
    const auto& pitch = p.engine.model->groovePitch;
    // Counts as full when the model is faded off or has no look-ahead, which also keeps the
    // division below from a zero length. Otherwise step 300 of 1200 gives 0.25.
    if (p.engine.modelFade.off || pitch.lookAheadLength == 0)
        return 1.0;
    return (double) pitch.warmupStep / (double) pitch.lookAheadLength;
}

double getModelPositionSeconds (Processor& p)
{
    const auto& grooves = p.engine.disc.grooveBuffer;
    return grooves.sampleRate > 0.0 ? (double) grooves.recordedPoints() / grooves.sampleRate : 0.0;
}

double getHostPlayheadDiscPos (Processor& p)
{
    // Taken while getDataValue already holds the callback lock. Code that needs both locks must
    // take them in this order, or the two threads can block each other.
    const juce::ScopedLock lock (p.controller.getLock());
    return p.controller.getManager().getParameter (ProductParameters::HostPlayheadDiscPos).getProcessingValue();
}

double getManualPositionRadius (Processor& p)
{
    auto* set = selectedSet (p);
    if (set == nullptr)
        return 0.0;
    const auto disc = set->getSettings();
    // 0 percent is the outer radius and 100 the inner one: from 0.15 to 0.06, 50 percent gives
    // 0.105.
    return disc.outerRadius - (disc.outerRadius - disc.innerRadius) * getHostPlayheadDiscPos (p) / 100.0;
}

double getTurntableAngle (Processor& p)
{
    auto* set = selectedSet (p);
    const auto n = set != nullptr ? (std::int64_t) set->getSamplesPerRevolution() : 0;
    if (n == 0)
        return 0.0;
    // The remainder is taken in integers, so a long run loses no precision. With 80000 samples per
    // revolution, position 100000 leaves 20000, a quarter turn or 90 degrees.
    return (double) (p.engine.model->position.manualSamplePosition % n) / (double) n * 360.0;
}

std::int64_t getManualModePosition (Processor& p)
{
    const auto& model = *p.engine.model;
    auto* set = selectedSet (p);
    const double grooveRadius = model.groovePitch.grooveRadius;
    if (model.manualMode != 1 || grooveRadius == 0.0 || set == nullptr)
        return 0;
    const double outer = set->getSettings().outerRadius;
    const double samples = (double) model.position.manualSamplePosition * (outer - model.manualRadius)
                           / std::abs (grooveRadius);
    const double limit = 9.0e18;
    // Converting a double outside the 64-bit range is undefined, so the value is held within
    // 9.0e18, just below the largest integer. The limit would not catch a NaN, so a non-finite
    // value becomes 0 first. The integer division then drops the oversampling: 300 at a factor of
    // 4 gives 75.
    return (std::int64_t) juce::jlimit (-limit, limit, std::isfinite (samples) ? samples : 0.0)
           / std::max (1, p.engine.oversamplingFactor);
}

juce::var takeResponseCurve (Processor& p)
{
    if (! p.responseCurveDirty)
        return {};
    // parameterChanged sets this flag again under the same callback lock, so no change can fall
    // between the clearing and the computation.
    p.responseCurveDirty = false;

    ResponseCurveSettings settings;
    const auto disc = p.sides.getSideDiscSettings (nullptr);
    settings.grooveWidth = DiscGeometry::lookup (disc.imperial ? DiscGeometry::imperialGrooves
                                                               : DiscGeometry::metricGrooves,
                                                 disc.grooveWidthPreset)
                               .width;
    settings.variablePitch = disc.pitchMode == 0;
    settings.latheGain = p.sides.getSideProcessingValue (nullptr, ProductParameters::LatheGain);
    settings.latheWidth = p.sides.getSideProcessingValue (nullptr, ProductParameters::LatheWidth) / 100.0;
    return computeResponseCurve (p.engine.chain, p.displayFrequencies, p.displayGrid, settings);
}
} // namespace

// The groove copy is tens of megabytes: it runs under the groove buffer's own lock, a
// stretch at a time, rather than under the audio callback lock. The values read every frame
// come from the copy the render call publishes, so that no render call waits for a read.
bool VmrGravoraVeAudioProcessor::isServedWithoutProcessorLock (int id) const
{
    // getDataValue opens with the same two tests and returns before its switch takes the lock;
    // keep both places in step.
    return id == ProcessorDataId::GrooveBufferData || isAmong (ProcessorDataId::published, id);
}

void VmrGravoraVeAudioProcessor::publishReadings() noexcept
{
    const auto& model = *engine.model;
    const auto& input = model.inputMeters;
    LatheReadings r;
    r.bypassed = hostBypassed;
    r.previewFill = getPreviewBufferFill (*this);
    r.midSideLevels = input.getMidSideLevels();
    r.correlation = input.getCorrelation();
    r.peakLevels = input.getPeakLevels();
    r.averageLevels = input.getAverageLevels();
    r.outputPeak = { engine.outputPeak[0], engine.outputPeak[1] };
    r.velocity = model.cutterHead.getVelocityMeterValues();
    r.headCurrent = model.cutterHead.getHeadCurrent();
    r.width = model.cutMeters.getWidth();
    r.pitchDistance = model.groovePitch.grooveSpacing;
    // The last argument is true for pickup types 2, 3 and 4 only.
    r.thd = thdValue (model.cutMeters.getDistortionRatio(), model.playbackMeters.getDistortionRatio(),
                      model.pickupType >= 2 && model.pickupType <= 4);
    // Published as the square root: a ratio of 0.0001 becomes 0.01.
    r.snr = std::sqrt (model.playbackMeters.getNoiseRatio());
    readings.store (r);
}

juce::var VmrGravoraVeAudioProcessor::getDataValue (int id)
{
    if (id == ProcessorDataId::GrooveBufferData)
    {
        if (hasRemoteLink())
            return {};

        auto& grooves = engine.disc.grooveBuffer;
        GrooveBuffer::SnapshotSettings settings;
        {
            // A few scalars the audio thread writes; the copy itself runs without this lock.
            const juce::ScopedLock lock (getCallbackLock());
            settings = grooves.snapshotSettings (seed);
        }
        return juce::var (grooves.takeSnapshot (settings).get());
    }

    if (isAmong (ProcessorDataId::published, id))
    {
        // Only a request for one of these meters notes the time; other published ids leave it
        // alone.
        if (isAmong (ProcessorDataId::latheMeters, id))
            meterReads.markRead (nowMilliseconds());
        return readPublished (readings.load(), id);
    }

    // The channel holds the lock already; a direct caller gets the same guarantee.
    const juce::ScopedLock lock (getCallbackLock());
    auto& model = *engine.model;

    switch (id)
    {
        // The refresh comes before the read, so the same reply carries the new position. A gap of
        // 150 ms leaves the last one standing, 250 ms moves it on.
        case ProcessorDataId::PlayheadInfo:
            // Without blocks the automated position moves on here. The host's play head is
            // read only inside the render call, where it is valid.
            if (automatedPlayhead && nowMilliseconds() - lastBlockMs > silentHostMs)
                resolvePlayhead (automationStalled);
            return getPlayheadInfo (*this);
        case ProcessorDataId::CoarseModel: return hasRemoteLink() ? juce::var() : takeNewCoarseModel (*this);
        case ProcessorDataId::ModelPositionSec: return getModelPositionSeconds (*this);
        case ProcessorDataId::ContentSections: return getContentSections (*this);
        case ProcessorDataId::VelocityMeterHolds: return pair (model.cutterHead.takeVelocityPeak());
        case ProcessorDataId::HeadTemperatureValue: return model.cutterHead.getHeadTemperature();
        case ProcessorDataId::BreakerTripped: return model.cutterHead.isTripped();
        case ProcessorDataId::TrippedOutput: return trippedOutput (engine);
        case ProcessorDataId::ManualPositionRadius: return getManualPositionRadius (*this);
        case ProcessorDataId::TurntableAngleDeg: return getTurntableAngle (*this);
        case ProcessorDataId::ManualModeValue: return model.manualMode == 1 ? model.position.manualConsumption : 0.0;
        case ProcessorDataId::DiscCapacityValue:
            return model.manualMode == 1 ? model.position.manualCapacitySeconds : 0.0;
        // The cast picks var's 64-bit constructor; where std::int64_t is long, the call would be
        // ambiguous without it.
        case ProcessorDataId::ManualModePosition: return (juce::int64) getManualModePosition (*this);
        case ProcessorDataId::ResponseCurve: return takeResponseCurve (*this);
        default: return {};
    }
}
