// The audio driver: preparation, the render call with its play head, side choice and
// sub-blocks, and the latency the host is told.
#include "product/processor/VmrGravoraVeAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "product/processor/DiscGeometry.h"

namespace
{
// A side is chosen this long before its begin, so its settings are in place when it starts.
constexpr double sideLeadSeconds = 2.0;
// A real-time render asks for the next side's model this long before it reaches the side.
constexpr double nextSideLeadSeconds = 3.0;
// Input at or above this magnitude (or not a number) silences its sub-block.
constexpr double inputLimit = 100000.0;
// An automated position unchanged for longer than this means the transport stands still.
constexpr std::uint32_t automationStallMs = 99;
constexpr double predictionToleranceSeconds = 0.1;
constexpr double hostBypassFadeSeconds = 0.15;

bool isSane (const StereoFrame* x, int c) noexcept
{
    // Written so that a NaN fails the test.
    for (int i = 0; i < c; ++i)
        if (! (std::abs (x[i].left) < inputLimit && std::abs (x[i].right) < inputLimit))
            return false;
    return true;
}

void readInput (const juce::AudioBuffer<double>& input, int start, int c, StereoFrame* x) noexcept
{
    const int channels = input.getNumChannels();
    if (channels == 0)
    {
        std::fill_n (x, c, StereoFrame {});
        return;
    }
    const double* left = input.getReadPointer (0, start);
    const double* right = input.getReadPointer (channels > 1 ? 1 : 0, start);
    for (int i = 0; i < c; ++i)
        x[i] = { left[i], right[i] };
}

void writeOutput (juce::AudioBuffer<double>& output, int start, int c, const StereoFrame* x) noexcept
{
    const int channels = output.getNumChannels();
    if (channels > 0)
    {
        double* left = output.getWritePointer (0, start);
        for (int i = 0; i < c; ++i)
            left[i] = x[i].left;
    }
    if (channels > 1)
    {
        double* right = output.getWritePointer (1, start);
        for (int i = 0; i < c; ++i)
            right[i] = x[i].right;
    }
}
} // namespace

bool VmrGravoraVeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet(), out = layouts.getMainOutputChannelSet();
    return in == out && (in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo());
}

//==============================================================================
void VmrGravoraVeAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    VeltmoorAudioProcessor::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
    const int latency = rebuildEngine();

    // Told at once, the host re-prepares because it is ready to take a new latency; with no
    // lock held, since JUCE's VST3 wrapper tells the host on the message thread before it
    // returns, and a host that waits there for its render call would wait for our lock.
    setLatencyAtOnce (latency);
}

int VmrGravoraVeAudioProcessor::rebuildEngine()
{
    // The dispatch below takes the audio callback lock, which comes before the refresh mutex.
    const juce::ScopedLock audioLock (getCallbackLock());
    rendering = false;
    finishSideSwitch();
    const juce::ScopedLock lock (refreshThread.refreshMutex);

    // The prepare applies the quality itself: left to the model thread, the engine would
    // play and report another mode's latency until a hand-over.
    parameter (ProductParameters::Quality).consumeChangeBits (Parameter::dspChange);
    engine.oversamplingMode = wantedQualityMode();
    engine.rendersOffline = isNonRealtime();
    engine.prepare (seed, preparedSampleRate);
    engine.clearState();
    fadeInAfterPrepare();
    processedSamples = 0;
    // A speed change left to the refresh thread is made here instead.
    if (wantedRpm() != engine.model->rpm)
        markForDsp ({ ProductParameters::DiscSpeedRPM });
    updateAllDspParameters();

    const int latency = getReportedLatency();
    reserveHostBypassDelay();
    resizeHostBypassDelay (latency);
    hostBypassDelay.clear();
    hostBypassFade.setLength ((std::uint32_t) std::floor (hostBypassFadeSeconds * preparedSampleRate + 0.5));
    hostBypassFade.off = hostBypassed;
    hostBypassFade.rearm();

    if (auto* set = findSelectedSet())
        set->setOffline (false);
    updateCoarsePlacements();
    lastAutoSide = -1;
    pendingSideParameters = 0;
    publishSides();
    publishReadings();
    return latency;
}

// JUCE's VST3 wrapper hands a stopped plug-in the host's values before the prepare, its
// LV2 wrapper only in a render call, where the sub-blocks' dispatch would make them some
// frames in: a quality change would restart the engine there, and the preprocessors' FFT
// filters count their blocks from that start. Made before the call's first frame, with the
// groove placed anew for a new disc speed as the prepare places it, one state renders the
// same in both formats.
void VmrGravoraVeAudioProcessor::applyPendingChangesOffline()
{
    const double rpm = engine.model->rpm;
    updateAllDspParameters();
    if (engine.model->rpm != rpm)
        updateCoarsePlacements();
}

// A host that deactivates and activates the plug-in, restores a state or changes the quality
// in place while it plays hears the programme fade back in; a first prepare starts with the
// programme as it comes.
void VmrGravoraVeAudioProcessor::fadeInAfterPrepare()
{
    // The prepare ended a side's tail, and a switch of settings that waited for it.
    tailSwitchAt = std::numeric_limits<std::int64_t>::min();
    returnSpentTail();
    if (renderedOnce)
        engine.fadeInAfterClear();
}

void VmrGravoraVeAudioProcessor::updateCoarsePlacements()
{
    if (engine.model->manualMode == 0)
        for (std::size_t i = 0; i < engine.disc.sides.size(); ++i)
            getCoarseSet ((int) i).updateCoarsePlacement();
}

CoarsePlacementSet* VmrGravoraVeAudioProcessor::findSelectedSet()
{
    const int side = liveModel().selectedSide;
    return juce::isPositiveAndBelow (side, (int) engine.disc.sides.size()) ? &getCoarseSet (side) : nullptr;
}

int VmrGravoraVeAudioProcessor::getReportedLatency() const
{
    return engine.getLatencySamples (engine.reportPreviewLatency);
}

void VmrGravoraVeAudioProcessor::updatePreviewLatency()
{
    updateLatencyDelays();
    if (engine.reportPreviewLatency)
        reportLatency();
}

// The latency told holds the longest look-ahead of the disc's sides, so that a host that
// takes one latency for a pass through several sides lines every side up.
void VmrGravoraVeAudioProcessor::updateLatencyDelays()
{
    engine.slowestSideRpm = SideSwitchHandOver::slowerLookAheadRpm (wantedLookAheadRpm(), otherSidesLookAheadRpm);
    engine.updateLatencyDelays();
}

double VmrGravoraVeAudioProcessor::sideLookAheadRpm (const DiscSideEntry& side)
{
    if (sides.getSideIntValue (&side, ProductParameters::PitchModePreset) != 0)
        return 0.0;
    return DiscGeometry::lookup (DiscGeometry::rpmTable, sides.getSideIntValue (&side, ProductParameters::DiscSpeedRPM));
}

double VmrGravoraVeAudioProcessor::wantedLookAheadRpm()
{
    return wantedFixedPitch() == 0.0 ? wantedRpm() : 0.0;
}

void VmrGravoraVeAudioProcessor::setOtherSidesLookAheadRpm (double rpm)
{
    if (rpm == otherSidesLookAheadRpm)
        return;
    otherSidesLookAheadRpm = rpm;
    updatePreviewLatency();
}

void VmrGravoraVeAudioProcessor::reportLatency()
{
    const int latency = getReportedLatency();
    resizeHostBypassDelay (latency);
    setLatencyDeferred (latency);
}

void VmrGravoraVeAudioProcessor::reserveHostBypassDelay()
{
    // The oversampled path's own latency stays far below a tenth of a second in every mode.
    const auto pathRoom = (std::uint32_t) std::ceil (0.1 * preparedSampleRate);
    hostBypassDelay.reserve ((std::uint32_t) engine.chain.getFftLatency() + pathRoom
                             + HostRateChain::getPreviewCapacity (preparedSampleRate));
}

// The delay grows by the look-ahead (up to 1.8 s) when it is reported: laid ahead of every
// write, the render call that reports it pays no zeroing or copying of that length.
void VmrGravoraVeAudioProcessor::resizeHostBypassDelay (int latency)
{
    hostBypassDelay.resizeLaidAhead ((std::uint32_t) std::max (latency, 0));
}

//==============================================================================
void VmrGravoraVeAudioProcessor::processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed)
{
    const juce::ScopedNoDenormals noDenormals;
    // The engine stood still while bypassed: it starts the cut afresh under the bypass fade.
    if (! bypassed && hostBypassFade.isFullyOff())
        engine.restartCut();
    hostBypassed = bypassed;
    hostBypassFade.off = bypassed;
    rendering = true;
    renderedOnce = true;

    const bool offline = isNonRealtime();
    // JUCE's LV2 client tells an offline render only in its render calls, after the prepare:
    // the latency told and the delays follow the groove an offline render skips.
    if (offline != engine.rendersOffline)
    {
        engine.rendersOffline = offline;
        engine.dropTail();
        updatePreviewLatency();
    }
    adoptOfferedStandby();
    if (offline)
        applyPendingChangesOffline();
    fadeOutForWantedModel();
    if (auto* set = findSelectedSet(); set != nullptr && engine.model->manualMode == 0)
        set->setOffline (offline);

    const bool automationWasStalled = lastBlockAutomatedPosition == automatedPosition;
    lastBlockMs = nowMilliseconds();
    const auto meters = meterReads.advance (lastBlockMs);
    if (meters.clear)
        engine.model->clearMeters();
    engine.model->metersLive = meters.live;
    std::int64_t p = resolvePlayhead (automationWasStalled);
    const std::int64_t blockStart = p;
    const int n = buffer.getNumSamples();
    const bool advance = (! playheadValid || playheadPlaying) && ! hostBypassed;
    // An offline render that rolls on from where the last block ended meets each side's
    // boundary at its frame, where the side left plays its tail out.
    const bool sidesByFrame = offline && playheadValid && advance && n > 0 && hostSidesChange();
    const bool rollsOn = sidesByFrame && p == rolledTo;
    if (playheadValid && ! sidesByFrame)
        selectSideAt (playheadSeconds, offline);
    if (! offline)
    {
        neverRealtime = false;
        approachNextSide (p, n, advance);
    }

    const auto input = getBusBuffer (buffer, true, 0);
    auto output = getBusBuffer (buffer, false, 0);

    for (int c = 0, start = 0; start < n; start += c)
    {
        c = std::min (maxSubBlockFrames, n - start);
        if (sidesByFrame)
        {
            const double seconds = playheadSeconds + (double) (p - blockStart) / preparedSampleRate;
            switchSideAtOnce (seconds, rollsOn || start > 0, p);
            c = framesOnSide (seconds, c);
        }
        else if (tailSwitchAt == p)
        {
            // The next side's model took over ahead: its settings follow from its first frame.
            tailSwitchAt = std::numeric_limits<std::int64_t>::min();
            switchSideInRealtime (playheadSeconds + (double) (p - blockStart) / preparedSampleRate);
        }
        else if (tailSwitchAt > p)
        {
            c = (int) std::min<std::int64_t> (c, tailSwitchAt - p);
        }
        StereoFrame x[maxSubBlockFrames], dry[maxSubBlockFrames];
        readInput (input, start, c, x);
        if (! isSane (x, c))
            std::fill_n (x, c, StereoFrame {});
        std::copy_n (x, c, dry);

        if (! hostBypassFade.isFullyOff())
            processFrames (x, c, p, advance, offline);

        hostBypassDelay.layAhead ((std::uint32_t) c);
        hostBypassDelay.process (dry, c);
        hostBypassFade.mix (x, dry, c);
        writeOutput (output, start, c, x);

        dispatchAfterSubBlock (c);
        dispatchNextSideParameter();
        engine.endTailIfHeardNoMore();
        returnSpentTail();
        if (advance)
            p += c;
    }

    rolledTo = advance ? p : std::numeric_limits<std::int64_t>::min();
    processedSamples += n;
    if (automatedPlayhead)
    {
        lastBlockAutomatedPosition = automatedPosition;
        predictedPosition = automatedPosition + n;
    }
    publishReadings();
}

std::int64_t VmrGravoraVeAudioProcessor::resolvePlayhead (bool automationWasStalled)
{
    const double fs = preparedSampleRate;
    std::int64_t p = 0;
    double t = 0.0;
    bool playing = false;

    if (automatedPlayhead)
    {
        automationStalled = automationWasStalled;
        playing = nowMilliseconds() - automatedChangeMs <= automationStallMs && ! automationStalled;
        p = automatedPosition;
        // A coarsely quantised automation value would make the position jump back and forth.
        const auto tolerance = (std::int64_t) std::floor (predictionToleranceSeconds * fs + 0.5);
        if (playing && std::abs (predictedPosition - automatedPosition) < tolerance)
            p = predictedPosition;
        t = (double) p / fs;
    }
    else
    {
        // JUCE documents the play head as valid only inside the render call.
        const auto* hostPlayHead = getPlayHead();
        const auto position = hostPlayHead != nullptr ? hostPlayHead->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();
        const auto samples = position.hasValue() ? position->getTimeInSamples() : juce::Optional<std::int64_t>();
        if (! samples.hasValue())
        {
            playheadValid = false;
            return processedSamples;
        }
        p = *samples;
        t = position->getTimeInSeconds().orFallback ((double) p / fs);
        playing = position->getIsPlaying();
    }

    playheadPlaying = playing;
    playheadSeconds = t;
    playheadValid = true;
    return p;
}

namespace
{
// The first of count sides whose span, opened two seconds early, holds the play head; -1
// when none does.
template <typename SpanOf>
int findSideAt (double seconds, int count, SpanOf&& spanOf)
{
    for (int i = 0; i < count; ++i)
    {
        const auto [begin, end] = spanOf (i);
        if (begin - sideLeadSeconds <= seconds && seconds <= end)
            return i;
    }
    return -1;
}
} // namespace

// A side chosen by hand stays until the play head enters another side's span.
void VmrGravoraVeAudioProcessor::selectSideAt (double seconds, bool offline)
{
    if (engine.model->manualMode != 0)
        return;
    // An offline render needs the side's settings at once, and a render call on the message
    // thread is no real-time one: both switch as the message thread switches by hand.
    if (offline || juce::Thread::getCurrentThreadId() == messageThread)
        switchSideAtOnce (seconds, false, 0);
    else
        switchSideInRealtime (seconds);
}

std::pair<int, std::int64_t> VmrGravoraVeAudioProcessor::findNextBoundary (const SideSwitchHandOver::Sides& prepared,
                                                                            double seconds) const
{
    // Where no side's span holds the play head, the selected side plays on.
    const int selected = sides.selectedSide;
    const auto otherSideAt = [&prepared, selected] (double t) {
        const int side = findSideAt (t, prepared.count, [&prepared] (int i) {
            return std::pair { prepared.sides[(std::size_t) i].begin, prepared.sides[(std::size_t) i].end };
        });
        return side >= 0 && side != selected ? side : -1;
    };
    const auto fs = preparedSampleRate;
    const auto lead = (std::int64_t) std::ceil (nextSideLeadSeconds * fs);
    if (otherSideAt (seconds) >= 0 || otherSideAt (seconds + (double) lead / fs) < 0)
        return { -1, 0 };
    // The first frame on another side: none at lo, one at hi.
    std::int64_t lo = 0, hi = lead;
    while (hi - lo > 1)
    {
        const auto mid = lo + (hi - lo) / 2;
        (otherSideAt (seconds + (double) mid / fs) < 0 ? lo : hi) = mid;
    }
    return { otherSideAt (seconds + (double) hi / fs), hi };
}

bool VmrGravoraVeAudioProcessor::hostSidesChange() const
{
    return engine.model->manualMode == 0 && ! sides.implicitSingleSide && sides.discSides.size() > 1;
}

int VmrGravoraVeAudioProcessor::findHostSideAt (double seconds) const
{
    const auto& entries = sides.discSides;
    return findSideAt (seconds, (int) entries.size(), [&entries] (int i) {
        return std::pair { entries[(std::size_t) i].begin, entries[(std::size_t) i].end };
    });
}

int VmrGravoraVeAudioProcessor::framesOnSide (double seconds, int count) const
{
    const int side = findHostSideAt (seconds);
    for (int j = 1; j < count; ++j)
        if (findHostSideAt (seconds + j / preparedSampleRate) != side)
            return j;
    return count;
}

void VmrGravoraVeAudioProcessor::switchSideAtOnce (double seconds, bool rollsOn, std::int64_t position)
{
    if (sides.implicitSingleSide)
        return;
    const int side = findHostSideAt (seconds);
    if (side < 0 || side == lastAutoSide)
        return;
    lastAutoSide = side;
    if (side == sides.selectedSide)
        return;

    // Rolling on into the next side, the side left's model plays out what it was given and
    // a model of the entered side's own settings takes over where its programme starts.
    const bool tailOut = rollsOn && engine.canPlayTailOut (isNonRealtime());
    if (rollsOn)
        engine.holdSideGain (position);
    if (tailOut)
    {
        engine.beginSideTail (position);
        applyAllToModel (*engine.model);
    }
    storeSideSettings();
    sides.setSelectedSide (side);
    applySideSettings();
    // Kept from the refresh thread's recomputing at once, as the side left is: an offline
    // render repeats to the bit.
    if (auto* set = findSelectedSet(); set != nullptr && isNonRealtime())
        set->setOffline (true);
    stateProperties.setAttribute ("side_selected", side);
    flushParameterChanges();
    responseCurveDirty = true;
    if (tailOut)
    {
        updateLatencyDelays();
        engine.startEnteredSide();
    }
}

void VmrGravoraVeAudioProcessor::approachNextSide (std::int64_t position, int frames, bool advance)
{
    constexpr auto none = std::numeric_limits<std::int64_t>::min();
    const auto& prepared = sideSwitches.read();
    // A boundary the transport no longer rolls to: the side left's model plays on.
    if (tailSwitchAt != none && (! advance || position != rolledTo))
    {
        engine.cancelSideTailAhead();
        tailSwitchAt = none;
        otherSidesLookAheadRpm = prepared.slowestLookAheadRpm (sides.selectedSide);
        updatePreviewLatency();
    }
    const bool rolls = playheadValid && advance && frames > 0 && hostSidesChange() && ! engine.hasTail();
    const auto [next, inFrames] = rolls ? findNextBoundary (prepared, playheadSeconds) : std::pair<int, std::int64_t> { -1, 0 };
    upcoming.want (next);

    auto* standby = upcoming.take();
    if (standby == nullptr)
        return;
    if (next < 0 || upcoming.offeredFor() != next || ! upcomingFits (*standby, prepared, next))
    {
        upcoming.refuse();
        return;
    }
    const DiscHold hold (engine.disc);
    const auto runAhead = (std::int64_t) std::ceil (LatheEngine::runAheadSeconds * preparedSampleRate);
    // Within the run-ahead, or in this block when blocks are longer.
    if ((inFrames > runAhead && inFrames >= frames) || ! hold.isHeld() || ! sideSwitches.maySwitch (prepared) || ! engine.canPlayTailOut (false)
        || ! engine.disc.grooveBuffer.isReadyFor (standby->modelRate()))
    {
        upcoming.leave(); // looked at again next render call
        return;
    }
    const std::int64_t boundary = position + inFrames;
    const int left = sides.selectedSide;
    const double leftLookAheadRpm = wantedLookAheadRpm();
    if (! engine.beginSideTailAhead (boundary, position, *standby, next))
    {
        upcoming.refuse();
        return;
    }
    upcoming.hold();
    tailSwitchAt = boundary;
    applyDispatchedSinceUpcoming (*engine.model);
    engine.holdSideGain (boundary);
    // The new model reads the chain's hold-back at its own side's delay from here on.
    otherSidesLookAheadRpm = prepared.slowestLookAheadRpm (next, left, leftLookAheadRpm);
    updatePreviewLatency();
}

bool VmrGravoraVeAudioProcessor::upcomingFits (const LatheEngine::Standby& standby, const SideSwitchHandOver::Sides& prepared,
                                               int side)
{
    // Compared as stored: a value that is not a number is still the same value.
    const auto& stored = prepared.sides[(std::size_t) side].values;
    return rebuildsInBackground() && ! engine.isStale (standby) && standby.oversamplingMode == engine.oversamplingMode
           && std::memcmp (stored.data(), upcoming.offeredValues().data(), sizeof (stored)) == 0;
}

void VmrGravoraVeAudioProcessor::applyDispatchedSinceUpcoming (LatheModel& model)
{
    const auto dispatched = dispatchedSinceUpcoming.exchange (0);
    // The side's own settings are the entered side's, which the model was made with.
    for (int i = 0; i < ProductParameters::count; ++i)
        if ((dispatched >> i & 1) != 0
            && std::find (SideParameterIndices.begin(), SideParameterIndices.end(), i) == SideParameterIndices.end())
            applyToModel (i, model);
}

void VmrGravoraVeAudioProcessor::returnSpentTail() noexcept
{
    if (engine.spentTail == nullptr)
        return;
    if (upcoming.isHeld())
        upcoming.giveBackSpent (std::move (engine.spentTail));
    else
        engine.spentTail.reset(); // an offline render's, where freeing misses no deadline
}

const LatheModel& VmrGravoraVeAudioProcessor::liveModel() const noexcept
{
    return tailSwitchAt != std::numeric_limits<std::int64_t>::min() && engine.hasTail() ? *engine.tail.model : *engine.model;
}

// The entered side's values go into the live parameters as host automation sets them; its
// parameters reach the engine one per sub-block over the following ones.
void VmrGravoraVeAudioProcessor::switchSideInRealtime (double seconds)
{
    const auto& prepared = sideSwitches.read();
    if (! sideSwitches.maySwitch (prepared))
        return; // tried again once the last switch is finished
    const int side = findSideAt (seconds, prepared.count, [&prepared] (int i) {
        return std::pair { prepared.sides[(std::size_t) i].begin, prepared.sides[(std::size_t) i].end };
    });
    if (side < 0 || side == lastAutoSide)
        return;
    lastAutoSide = side;
    if (side == sides.selectedSide)
        return;

    const auto& entered = prepared.sides[(std::size_t) side];
    auto& made = sideSwitches.record();
    made.from = sides.selectedSide;
    made.to = side;
    const double leftLookAheadRpm = wantedLookAheadRpm();
    made.valuesChanged = exchangeSideValues (entered.values, made.leftValues);
    switchedBegin = entered.begin;
    switchedEnd = entered.end;
    useSwitchedSpan = true;
    sides.selectedSide = side;
    engine.model->selectedSide = side;
    setOtherSidesLookAheadRpm (prepared.slowestLookAheadRpm (side, made.from, leftLookAheadRpm));
    pendingSideParameters = (1u << SideParameterIndices.size()) - 1u;
    responseCurveDirty = true;
    sideSwitches.markMade();
}

bool VmrGravoraVeAudioProcessor::exchangeSideValues (const SideValues& entered, SideValues& left)
{
    bool changed = false;
    for (std::size_t i = 0; i < SideParameterIndices.size(); ++i)
    {
        auto& live = parameter (SideParameterIndices[i]);
        left[i] = live.getNormalisedValue();
        // A stored value that is not finite never reaches the live state.
        if (std::isfinite (entered[i]) && left[i] != entered[i])
        {
            live.setNormalisedValue (false, Parameter::allChanges & ~Parameter::dspChange, entered[i]);
            changed = true;
        }
        live.setChangeBits (Parameter::dspChange);
    }
    if (changed)
    {
        controller.abStatesEqual = false;
        controller.presetModified = true;
        controller.changeReasons |= ParamController::sideSwitched;
    }
    return changed;
}

void VmrGravoraVeAudioProcessor::dispatchNextSideParameter()
{
    // Parameters of one group are applied together: a bit the group's first cleared is skipped.
    while (pendingSideParameters != 0)
    {
        const int i = juce::findHighestSetBit (pendingSideParameters & (~pendingSideParameters + 1u));
        pendingSideParameters &= pendingSideParameters - 1u;
        if (dispatchIfChanged (SideParameterIndices[(std::size_t) i]))
            return;
    }
}

//==============================================================================
void VmrGravoraVeAudioProcessor::processFrames (StereoFrame* x, int c, std::int64_t position, bool advance, bool offline)
{
    engine.chain.processInput (x, c, inputTrimGain, engine.usesPreview() || engine.tellsSidesLookAhead());
    runOversampledEngine (x, c, position, advance, offline);
    trackOutputPeak (x, c);
    if (engine.model->manualMode == 0 && advance)
        addToLevelHistory (x, c, position);
    engine.chain.processBypass (x, c);
}

// The engine runs in F chunks of c frames at F times the host rate, between the active
// stage's interpolator and decimator, its path padded by the alignment delay.
void VmrGravoraVeAudioProcessor::runOversampledEngine (StereoFrame* x, int c, std::int64_t position, bool advance,
                                                       bool offline)
{
    const int factor = engine.oversamplingFactor;
    const std::int64_t hostPosition = position - engine.chain.getEngineInputDelay();
    StereoFrameBlock& block = engineBlock;
    block.count = c;
    // A side's tail reads the chain's output at its own hold-back, through its own upsampler.
    StereoFrameBlock* const tail = engine.hasTail() ? &tailBlock : nullptr;
    StereoFrame* const tailOversampled = tailFrames.data();
    std::int64_t tailPosition = 0;
    if (tail != nullptr)
    {
        tail->count = c;
        tailPosition = engine.readTailInput (tailOversampled, c, position);
    }

    if (factor == 1)
    {
        std::copy_n (x, c, block.frames.begin());
        if (tail != nullptr)
            std::copy_n (tailOversampled, c, tail->frames.begin());
        engine.processSubBlock (block, hostPosition, advance, offline, tail, tailPosition);
        std::copy_n (block.frames.begin(), c, x);
        return;
    }

    auto& stage = *engine.activeStage;
    StereoFrame* const oversampled = oversampledFrames.data();
    stage.upsampler.process (x, oversampled, c);
    const auto upsamplerHalf = (std::int64_t) (stage.upsampler.getKernelLength() / 2);
    std::int64_t q = factor * hostPosition - upsamplerHalf;
    if (tail != nullptr)
    {
        StereoFrame held[maxSubBlockFrames];
        std::copy_n (tailOversampled, c, held);
        stage.tailUpsampler.process (held, tailOversampled, c);
        tailPosition = factor * tailPosition - upsamplerHalf;
    }

    for (int k = 0; k < factor; ++k)
    {
        StereoFrame* chunk = oversampled + k * c;
        std::copy_n (chunk, c, block.frames.begin());
        if (tail != nullptr)
            std::copy_n (tailOversampled + k * c, c, tail->frames.begin());
        engine.processSubBlock (block, q, advance, offline, tail, tailPosition);
        engine.alignDelay.process (block.frames.data(), c);
        std::copy_n (block.frames.begin(), c, chunk);
        if (advance)
        {
            q += c;
            tailPosition += c;
        }
    }
    stage.downsampler.process (oversampled, x, c);
}

void VmrGravoraVeAudioProcessor::trackOutputPeak (const StereoFrame* x, int c)
{
    auto& peak = engine.outputPeak;
    for (int i = 0; i < c; ++i)
    {
        const double left = std::abs (x[i].left), right = std::abs (x[i].right);
        if (engine.outputPeakCount >= engine.outputPeakWindow)
        {
            peak = { left, right };
            engine.outputPeakCount = 0;
        }
        else
        {
            peak = { std::max (peak[0], left), std::max (peak[1], right) };
            ++engine.outputPeakCount;
        }
    }
}

// Frames are placed where they leave the plug-in: the play head minus the engine latency;
// neither the side's own look-ahead nor its hold-back to the one told moves them.
void VmrGravoraVeAudioProcessor::addToLevelHistory (const StereoFrame* x, int c, std::int64_t position)
{
    // Until the output has crossfaded from a side's tail, it is that side's programme.
    const auto& tail = engine.tail;
    const bool tailHeard = engine.hasTail() && (tail.fade.warmed < tail.fade.warmUp || 2 * tail.fade.position < tail.fade.length);
    const auto side = (std::size_t) (tailHeard ? tail.model->selectedSide : engine.model->selectedSide);
    if (side >= engine.levelHistories.size())
        return;

    auto& history = engine.levelHistories[side];
    const int holdBack = tailHeard ? tail.holdBack : engine.chain.getSideLookAheadHoldBack();
    const std::int64_t latency = engine.getLatencySamples (false) + holdBack;
    const std::int64_t first = position - latency - history.offset;
    for (int j = 0; j < c; ++j)
        if (first + j >= 0)
            history.add (x[j], first + j);
}
