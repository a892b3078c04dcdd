#include "product/processor/VmrGravoraVeAudioProcessor.h"

#include <cmath>

#include "framework/core/DefaultSnap.h"
#include "framework/core/LiveProcessorRegistry.h"
#include "product/editor/VmrGravoraVeAudioProcessorEditor.h"
#include "product/processor/DiscGeometry.h"
#include "product/processor/MarkerTime.h"

namespace
{
constexpr int stopTimeoutMs = 30000;
constexpr int refreshIntervalMs = 200;
// A side switch the audio thread made waits about this long for the message thread.
constexpr int sideSwitchWatchMs = 10;
constexpr int modelWatchMs = 5;
// A host that makes no render call for this long has stopped rendering.
constexpr int hostIdleMs = 250;
// A model replaced is kept this long for the next change, which prepares it again: buffers
// of the sizes it needs are neither allocated nor given back to the system, which costs the
// audio thread too (every core running the process flushes its address translations).
constexpr std::uint32_t spareModelMs = 2000;

// Default snap patterns, each replaced by one stored under the parameter's name
// in the "snap" settings section.
struct DefaultSnapSpec
{
    int index;
    const char* pattern;
};
constexpr DefaultSnapSpec defaultSnaps[] {
    { ProductParameters::HPFreq, "15,30,40,50,60,70,80,90" },
    { ProductParameters::EllipticalHPFreq, "40,60,80,120,160,240,320" },
    { ProductParameters::VelocityLPFreq, ":::1000L" },
    { ProductParameters::LatheGain, ":::0.5" },
    { ProductParameters::InputTrim, ":::0.5" },
    { ProductParameters::LatheWidth, ":::5" },
    { ProductParameters::HostPlayheadDiscPos, ":::5" },
    { ProductParameters::PickupDustLevel, ":::1" },
    { ProductParameters::PickupCrackleAmount, ":::5" },
    { ProductParameters::PickupClicksAmount, ":::5" },
    { ProductParameters::PickupWearAmount, ":::5" },
    { ProductParameters::PickupNoiseLevel, ":::1" },
    { ProductParameters::ExcursionThreshold, ":::0.1" },
    { ProductParameters::WidthThreshold, ":::0.1" },
    { ProductParameters::VelocityThreshold, ":::0.01" },
    { ProductParameters::LandThreshold, ":::0.1" },
};

const juce::MemoryBlock& blockOrEmpty (const std::vector<juce::MemoryBlock>& blocks, std::size_t i)
{
    static const juce::MemoryBlock empty;
    return i < blocks.size() ? blocks[i] : empty;
}
} // namespace

//==============================================================================
VmrGravoraVeAudioProcessor::RefreshThread::RefreshThread (LatheEngine& e, const SideSwitchHandOver& s,
                                                          juce::AsyncUpdater& finish, std::function<void()> rebuild,
                                                          std::function<bool()> wanted)
    : juce::Thread ("model"),
      engine (e),
      switches (s),
      finishSwitch (finish),
      rebuildModel (std::move (rebuild)),
      modelWanted (std::move (wanted))
{
}

// The audio thread cannot wake this thread without a mutex: a model it asks for is looked
// for every few milliseconds, so that the old model plays on no longer than that.
void VmrGravoraVeAudioProcessor::RefreshThread::waitForWork (int intervalMs)
{
    for (int waited = 0; waited < intervalMs && ! threadShouldExit() && ! modelWanted(); waited += modelWatchMs)
        wait (std::min (modelWatchMs, intervalMs - waited));
}

void VmrGravoraVeAudioProcessor::RefreshThread::run()
{
    int sinceRefreshMs = 0;
    for (;;)
    {
        const int intervalMs = waitMs();
        // A stop request or a model asked for on the message thread signals the thread.
        waitForWork (intervalMs);
        if (threadShouldExit())
            return;
        rebuildModel();
        // A switch the message thread could not finish yet (its lock was busy) is asked for again.
        if (switches.isSwitchWaiting())
            finishSwitch.triggerAsyncUpdate();
        engine.disc.grooveBuffer.populateAhead();
        sinceRefreshMs += intervalMs;
        if (sinceRefreshMs >= refreshIntervalMs)
        {
            sinceRefreshMs = 0;
            refreshModels();
        }
    }
}

int VmrGravoraVeAudioProcessor::RefreshThread::waitMs() const noexcept
{
    // A switch made before the sides fell to one still waits to be finished.
    return switches.hasSidesToSwitch() || switches.isSwitchWaiting() ? sideSwitchWatchMs : refreshIntervalMs;
}

void VmrGravoraVeAudioProcessor::RefreshThread::refreshModels()
{
    const juce::ScopedNoDenormals noDenormals;
    const juce::ScopedLock lock (refreshMutex);
    // The side count is read again after every set.
    for (std::size_t i = 0; i < engine.disc.sides.size(); ++i)
        static_cast<CoarsePlacementSet&> (*engine.disc.sides[i]).updateCoarsePlacement();
}

//==============================================================================
VmrGravoraVeAudioProcessor::VmrGravoraVeAudioProcessor()
    : VeltmoorAudioProcessor (createParameters(),
                              BusesProperties()
                                  .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                  .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                              {}, ProcessorDataId::count),
      engine ([] { return std::make_unique<CoarsePlacementSet>(); }),
      sides (controller),
      refreshThread (
          engine, sideSwitches, sideSwitchFinisher, [this] { rebuildModel(); }, [this] { return isModelRebuildPending(); })
{
    seedGenerator.setSeedRandomly();
    seed = seedGenerator.nextInt (seedLimit);
    engine.prepare (seed, preparedSampleRate);
    controller.getManager().getParameter (ProductParameters::PickupType).setChangeBits (Parameter::dspChange);

    applyDefaultSnaps();
    fillDisplayFrequencies();
    sides.resetToOneSide();
    stateProperties.setAttribute ("side_count", 1);
    // The side takes the live range and is set up as a restore would, so the first
    // state saved reads back the same.
    storeSideSettings();
    restorePerSideData ({}, {});
    publishSides();
    controller.setProjectStringKeeper (this);
    refreshThread.startThread();
    // Other instances see this one from the base class's registration on; a closing one's
    // disc data comes only now that it is whole.
    const juce::ScopedLock registryLock (LiveProcessorRegistry::instance().getLock());
    whole = true;
}

VmrGravoraVeAudioProcessor::~VmrGravoraVeAudioProcessor()
{
    stopReceivingHandOver();
    refreshThread.stopThread (stopTimeoutMs);
    sideSwitchFinisher.cancelPendingUpdate();

    // A destructor passes nothing on: without memory for the blocks the data stays here.
    try
    {
        if (neverRealtime)
            handOverDiscData();
    }
    catch (...)
    {
    }
}

std::unique_ptr<ParamManager> VmrGravoraVeAudioProcessor::createParameters()
{
    return ProductParameters::createParameters();
}

void VmrGravoraVeAudioProcessor::applyDefaultSnaps()
{
    auto& parameters = controller.getManager();
    for (const auto& snap : defaultSnaps)
        applyDefaultSnap (controller.settingsFile, parameters, snap.index, snap.pattern);
}

// 100 log-spaced frequencies from 15 Hz to 30 kHz.
void VmrGravoraVeAudioProcessor::fillDisplayFrequencies()
{
    const auto count = displayFrequencies.size();
    for (std::size_t i = 0; i < count; ++i)
        displayFrequencies[i] = std::exp (std::log (15.0) + (double) i / (double) (count - 1) * std::log (2000.0));
    displayGrid.setFrequencies (displayFrequencies.data(), (int) count, responseSampleRate);
}

//==============================================================================
juce::AudioProcessorEditor* VmrGravoraVeAudioProcessor::createEditor()
{
    // A new editor asks for the coarse model afresh.
    lastCoarseModel = nullptr;
    return new VmrGravoraVeAudioProcessorEditor (*this);
}

//==============================================================================
void VmrGravoraVeAudioProcessor::setQualityMode (int mode)
{
    if (mode == engine.oversamplingMode || ! juce::isPositiveAndNotGreaterThan (mode, 2))
        return;
    if (rebuildsInBackground())
        requestModelRebuild();
    else
        prepareQualityMode (mode);
}

void VmrGravoraVeAudioProcessor::prepareQualityMode (int mode)
{
    if (mode == engine.oversamplingMode || ! juce::isPositiveAndNotGreaterThan (mode, 2))
        return;

    // The audio thread must not run the engine while it is rebuilt.
    const juce::ScopedLock audioLock (getCallbackLock());
    const juce::ScopedLock lock (refreshThread.refreshMutex);
    engine.oversamplingMode = mode;
    engine.prepare (seed, preparedSampleRate);
    engine.clearState();
    fadeInAfterPrepare();
    markSampleRateParameters();
    reportLatency();
}

void VmrGravoraVeAudioProcessor::markSampleRateParameters()
{
    auto& parameters = controller.getManager();
    for (int i = 0; i < parameters.size(); ++i)
        if ((parameters.getParameter (i).getFlags() & Parameter::dependsOnSampleRate) != 0)
            parameters.getParameter (i).setChangeBits (Parameter::allChanges);
}

// The audio thread only counts the request: waking the refresh thread would take a mutex.
void VmrGravoraVeAudioProcessor::requestModelRebuild()
{
    modelRequests.fetch_add (1);
    if (juce::Thread::getCurrentThreadId() == messageThread)
        refreshThread.notify();
}

int VmrGravoraVeAudioProcessor::wantedQualityMode()
{
    constexpr int highestQualityMode = 2;
    if (isNonRealtime() && alwaysHighestQuality)
        return highestQualityMode;
    const int mode = parameter (ProductParameters::Quality).getIntValue();
    return juce::isPositiveAndNotGreaterThan (mode, 2) ? mode : engine.oversamplingMode;
}

double VmrGravoraVeAudioProcessor::wantedRpm()
{
    return DiscGeometry::lookup (DiscGeometry::rpmTable, parameter (ProductParameters::DiscSpeedRPM).getIntValue());
}

void VmrGravoraVeAudioProcessor::rebuildModel()
{
    for (auto request = modelRequests.load(); request != modelRequestsDone.load(); request = modelRequests.load())
    {
        if (refreshThread.threadShouldExit())
            return;
        auto standby = makeWantedStandby();
        if (standby.model != nullptr)
        {
            engine.prepareStandby (standby);
            applyAllToModel (*standby.model);
            // What the playing model took meanwhile, outside the lock as far as it can be.
            applyDispatchedSinceBuild (*standby.model);
            if (beforeHandOver)
                beforeHandOver();
            // A stale one is made again for what is wanted now; the model replaced (or the
            // stale one) comes back here and is kept as the spare.
            const bool taken = handOver (standby);
            keepSpare (std::move (standby.model));
            if (! taken)
                continue;
        }
        modelRequestsDone = request;
    }
    prepareUpcomingSide();
    if (spareModel != nullptr && nowMilliseconds() - spareModelSinceMs >= spareModelMs)
        spareModel.reset();
}

void VmrGravoraVeAudioProcessor::prepareUpcomingSide()
{
    if (auto back = upcoming.collect())
        keepSpare (std::move (back));
    const int side = upcoming.sideToPrepare();
    if (side < 0 || refreshThread.threadShouldExit())
        return;

    auto fresh = spareModel != nullptr ? std::move (spareModel) : engine.makeModel();
    LatheEngine::Standby standby;
    UpcomingSide::SideValues stored;
    double fixedPitch = 0.0;
    {
        const juce::ScopedLock audioLock (getCallbackLock());
        if (! rebuildsInBackground() || side >= (int) sides.discSides.size())
        {
            keepSpare (std::move (fresh));
            return;
        }
        auto& entry = sides.discSides[(std::size_t) side];
        for (std::size_t k = 0; k < SideParameterIndices.size(); ++k)
            stored[k] = entry.values[(std::size_t) SideParameterIndices[k]];
        const auto setting = [this, &entry] (int index) { return sides.getSideIntValue (&entry, index); };
        if (setting (ProductParameters::PitchModePreset) == 1)
            fixedPitch = DiscGeometry::lookup (DiscGeometry::fixedPitches, setting (ProductParameters::GrooveWidthPreset));
        const double rpm = DiscGeometry::lookup (DiscGeometry::rpmTable, setting (ProductParameters::DiscSpeedRPM));
        dispatchedSinceUpcoming = 0;
        standby = engine.makeStandby (std::move (fresh), engine.oversamplingMode, rpm);
    }
    engine.prepareStandby (standby);
    applyAllToModel (*standby.model);
    // The side's own settings that the model holds; the rest follow the switch's dispatch.
    standby.model->fixedPitch = fixedPitch;
    upcoming.offer (std::move (standby), side, stored);
}

void VmrGravoraVeAudioProcessor::keepSpare (std::unique_ptr<LatheModel> model)
{
    spareModel = std::move (model);
    spareModelSinceMs = nowMilliseconds();
}

LatheEngine::Standby VmrGravoraVeAudioProcessor::makeWantedStandby()
{
    // Taken or made before the lock and, when not wanted, kept as the spare.
    auto fresh = spareModel != nullptr ? std::move (spareModel) : engine.makeModel();
    const juce::ScopedLock audioLock (getCallbackLock());
    const int mode = wantedQualityMode();
    const double rpm = wantedRpm();
    if (mode == engine.oversamplingMode && rpm == liveModel().rpm)
    {
        keepSpare (std::move (fresh));
        return {};
    }
    if (! rebuildsInBackground())
    {
        // Without a real-time render the next dispatch makes the change in place.
        markForDsp ({ ProductParameters::Quality, ProductParameters::DiscSpeedRPM });
        keepSpare (std::move (fresh));
        return {};
    }
    dispatchedSinceStandby = 0;
    return engine.makeStandby (std::move (fresh), mode, rpm);
}

void VmrGravoraVeAudioProcessor::applyDispatchedSinceBuild (LatheModel& model)
{
    const auto dispatched = dispatchedSinceStandby.exchange (0);
    for (int i = 0; i < ProductParameters::count; ++i)
        if ((dispatched >> i & 1) != 0)
            applyToModel (i, model);
}

// Offers standby to the audio thread, which takes it at a render call's start, and waits for
// what comes back.
bool VmrGravoraVeAudioProcessor::handOver (LatheEngine::Standby& standby)
{
    standbys.offer (std::move (standby));
    auto calls = renderCalls.load();
    for (int idleMs = 0;;)
    {
        StandbyExchange::Outcome outcome;
        if (standbys.collect (standby, outcome))
            return outcome == StandbyExchange::Outcome::adopted;
        // A host that releases, prepares or renders offline takes no standby: the change is
        // then made in place.
        const bool refused = refreshThread.threadShouldExit() || ! rebuildsInBackground();
        if ((refused || idleMs >= hostIdleMs) && standbys.withdraw (standby))
            return ! refused && handOverInPlace (standby);
        juce::Thread::sleep (1);
        const auto before = std::exchange (calls, renderCalls.load());
        idleMs = calls == before ? idleMs + 1 : 0;
    }
}

// A host that no longer renders takes no standby: it is handed over here, under the locks,
// where nothing plays that they could hold up.
bool VmrGravoraVeAudioProcessor::handOverInPlace (LatheEngine::Standby& standby)
{
    const juce::ScopedLock audioLock (getCallbackLock());
    const juce::ScopedLock lock (refreshThread.refreshMutex);
    return standbyFits (standby) && takeOver (standby);
}

// At a render call's start: the standby on offer takes over, with no lock waited for.
void VmrGravoraVeAudioProcessor::adoptOfferedStandby() noexcept
{
    renderCalls.fetch_add (1, std::memory_order_relaxed);
    auto* standby = standbys.take();
    if (standby == nullptr)
        return;
    // Refused before the fade is waited for: a prepare since the standby was made has put
    // the wanted settings on the playing model and reset the fade, which then never ends.
    if (! standbyFits (*standby))
    {
        standbys.giveBack (StandbyExchange::Outcome::refused);
        return;
    }
    // Taken over while the old model is heard, the swap would be a step: it waits for the
    // hand-over fade, and for the settings of a side whose model took over ahead.
    const DiscHold hold (engine.disc);
    if (! hold.isHeld() || ! isModelUnheard() || tailSwitchAt != std::numeric_limits<std::int64_t>::min())
    {
        standbys.leave(); // tried again next render call
        return;
    }
    // A recording ring staged before the microscope first opened is none: the standby is
    // made again, its ring with it.
    const bool adopted = engine.disc.grooveBuffer.isReadyFor (standby->modelRate()) && takeOver (*standby);
    standbys.giveBack (adopted ? StandbyExchange::Outcome::adopted : StandbyExchange::Outcome::refused);
}

bool VmrGravoraVeAudioProcessor::isModelReplacementWanted()
{
    return rebuildsInBackground() && (wantedQualityMode() != engine.oversamplingMode || wantedRpm() != liveModel().rpm);
}

bool VmrGravoraVeAudioProcessor::isModelUnheard() const noexcept
{
    return engine.isModelSilent() || hostBypassFade.isFullyOff();
}

// The lathe fades out while another model is wanted, which the refresh thread is asked for
// at once, before the dispatch reaches the change; it fades back in when the change is undone
// before the hand-over.
bool VmrGravoraVeAudioProcessor::fadeOutForWantedModel()
{
    auto& fade = engine.handOverFade;
    const bool wanted = isModelReplacementWanted();
    // A change undone before the hand-over: the model faded out plays on.
    if (fade.off && ! wanted)
        engine.keepModel();
    fade.off = wanted;
    if (wanted && ! isModelRebuildPending())
        requestModelRebuild();
    return wanted;
}

// A setting that reached the playing model while another is wanted and the old one is still
// heard would be a step of its own (a new groove under a pickup, a gain): it waits until the
// fade has silenced the old model, and the new one takes it (dispatchedSinceStandby) as it
// takes every other. The automated play head is the transport, not a setting.
bool VmrGravoraVeAudioProcessor::waitsForHandOverFade (int index)
{
    if (index == ProductParameters::AutomatedPlayhead || index == ProductParameters::AutomatedPlayheadPosition
        || ! fadeOutForWantedModel() || isModelUnheard())
        return false;
    markForDsp ({ index });
    return true;
}

bool VmrGravoraVeAudioProcessor::standbyFits (const LatheEngine::Standby& standby)
{
    return rebuildsInBackground() && ! engine.isStale (standby) && standby.oversamplingMode == wantedQualityMode()
           && standby.model->rpm == wantedRpm();
}

bool VmrGravoraVeAudioProcessor::takeOver (LatheEngine::Standby& standby)
{
    applyDispatchedSinceBuild (*standby.model);
    if (! engine.adopt (standby))
        return false;

    applyRange();
    applyGeometry();
    reportLatency();
    return true;
}

//==============================================================================
void VmrGravoraVeAudioProcessor::storeSideSettings()
{
    sides.storeSideSettings();
}

void VmrGravoraVeAudioProcessor::SideSwitchFinisher::handleAsyncUpdate()
{
    processor.finishSideSwitch();
}

// Under the callback lock, which every writer of the sides holds, held only as long as the
// side left takes to store (never waited for here: a busy lock leaves it to the refresh
// thread's next look).
void VmrGravoraVeAudioProcessor::finishSideSwitch()
{
    {
        const juce::ScopedTryLock lock (getCallbackLock());
        const auto* made = lock.isLocked() ? sideSwitches.takeMade() : nullptr;
        if (made == nullptr)
            return;

        // The side strings still hold the side left.
        sides.storeSide (made->from, made->leftValues);
        sides.showSide (made->to);
        // The entered side's parameters the render call has not reached go now, while the
        // switched span stands: after it, the span is read from the side strings, which
        // the audio thread must not parse.
        while (pendingSideParameters != 0)
            dispatchNextSideParameter();
        useSwitchedSpan = false;
        stateProperties.setAttribute ("side_selected", made->to);
        sideSwitches.markFinished();
        publishSides();
    }
    flushParameterChanges();
    projectChangeNotice.post();
}

void VmrGravoraVeAudioProcessor::publishSides()
{
    auto& prepared = sideSwitches.prepare();
    prepared.count = sides.implicitSingleSide ? 0 : std::min ((int) sides.discSides.size(), SideSwitchHandOver::maximumSides);
    for (int i = 0; i < prepared.count; ++i)
    {
        const auto& entry = sides.discSides[(std::size_t) i];
        auto& side = prepared.sides[(std::size_t) i];
        side.begin = entry.begin;
        side.end = entry.end;
        for (std::size_t k = 0; k < SideParameterIndices.size(); ++k)
            side.values[k] = entry.values[(std::size_t) SideParameterIndices[k]];
        side.lookAheadRpm = sideLookAheadRpm (entry);
    }
    const double others = prepared.slowestLookAheadRpm (sides.selectedSide);
    sideSwitches.publish();
    setOtherSidesLookAheadRpm (others);
}

bool VmrGravoraVeAudioProcessor::readProjectStrings (int owner, StringStateMap& strings)
{
    return sides.readSideStrings (owner, strings);
}

// The audio thread's automatic switch reads the side's span as published, and the side's
// placement model counts the gaps of its markers, as an edit on the side leaves them.
bool VmrGravoraVeAudioProcessor::writeProjectStrings (int owner, const StringStateMap& strings)
{
    if (! sides.writeSideStrings (owner, strings))
        return false;
    publishSides();
    if (owner < (int) engine.disc.sides.size())
        getCoarseSet (owner).setMarkers (sides.getSideMarkers (sides.getSide (owner)), false);
    return true;
}

void VmrGravoraVeAudioProcessor::applySideSettings()
{
    // Before the parameter lock that apply takes; the audio thread holds it already.
    const juce::ScopedLock lock (getCallbackLock());
    sides.applySideSettings();
    engine.model->selectedSide = sides.implicitSingleSide ? 0 : sides.selectedSide.load();
    // The other sides first: the latency told stays while the side's own settings arrive.
    publishSides();
    updateAllDspParameters();
}

//==============================================================================
CoarsePlacementSet& VmrGravoraVeAudioProcessor::getCoarseSet (int index)
{
    return static_cast<CoarsePlacementSet&> (*engine.disc.sides[(std::size_t) index]);
}

void VmrGravoraVeAudioProcessor::snapshotPerSideData (std::vector<juce::MemoryBlock>& audio,
                                                      std::vector<juce::MemoryBlock>& levels)
{
    const auto count = (std::size_t) sides.getSideCount();
    audio.resize (count);
    levels.resize (count);

    for (std::size_t i = 0; i < count; ++i)
    {
        const bool hasSet = i < engine.disc.sides.size();
        audio[i] = hasSet ? getCoarseSet ((int) i).copyInput() : juce::MemoryBlock();
        // The audio thread writes the histories under the callback lock.
        const juce::ScopedLock lock (getCallbackLock());
        levels[i] = i < engine.levelHistories.size() ? engine.levelHistories[i].save() : juce::MemoryBlock();
    }
}

void VmrGravoraVeAudioProcessor::restorePerSideData (const std::vector<juce::MemoryBlock>& audio,
                                                     const std::vector<juce::MemoryBlock>& levels)
{
    computeModels (installPerSideData (audio, levels));
}

int VmrGravoraVeAudioProcessor::installPerSideData (const std::vector<juce::MemoryBlock>& audio,
                                                    const std::vector<juce::MemoryBlock>& levels)
{
    // The audio thread plays the sets and histories being replaced.
    const juce::ScopedLock audioLock (getCallbackLock());
    const juce::ScopedLock lock (refreshThread.refreshMutex);

    const int count = sides.getSideCount();
    engine.setSideCount (count);
    for (int i = 0; i < count; ++i)
    {
        configureSide (blockOrEmpty (audio, (std::size_t) i), i);
        auto& history = engine.levelHistories[(std::size_t) i];
        if (! history.load (blockOrEmpty (levels, (std::size_t) i)))
            history.load ({});
    }
    return count;
}

std::int64_t VmrGravoraVeAudioProcessor::toHostSample (double seconds) const
{
    const double t = std::isfinite (seconds) ? juce::jlimit (-maximumMarkerSeconds, maximumMarkerSeconds, seconds) : 0.0;
    return (std::int64_t) (t * preparedSampleRate);
}

void VmrGravoraVeAudioProcessor::restoreSide (const juce::MemoryBlock& block, int index)
{
    if (configureSide (block, index))
        computeModels (index + 1, index);
}

// Computing a long side's model takes milliseconds: the audio thread is not held up
// for it.
void VmrGravoraVeAudioProcessor::computeModels (int end, int first)
{
    const juce::ScopedLock lock (refreshThread.refreshMutex);
    for (int i = first; i < std::min (end, (int) engine.disc.sides.size()); ++i)
        getCoarseSet (i).updateCoarsePlacement();
}

bool VmrGravoraVeAudioProcessor::configureSide (const juce::MemoryBlock& block, int index)
{
    // The audio thread writes the side's set and level history.
    const juce::ScopedLock audioLock (getCallbackLock());
    const juce::ScopedLock lock (refreshThread.refreshMutex);
    const auto* side = sides.getSide (index);
    if (! juce::isPositiveAndBelow (index, (int) engine.disc.sides.size())
        || (side == nullptr && ! sides.implicitSingleSide))
        return false;

    // A side that ends before its begin is empty: it sizes no history and no points.
    // A longer side than the coarse input holds is cut to that length.
    const double fs = preparedSampleRate;
    const auto begin = toHostSample (sides.getSideBeginTime (side));
    const auto longest = (std::int64_t) (fs * CoarsePlacementSet::maximumPointCount / discmodel::pointsPerSecond);
    const auto end = begin + std::clamp (toHostSample (sides.getSideEndTime (side)) - begin, std::int64_t { 0 }, longest);
    const double rpm = DiscGeometry::lookup (DiscGeometry::rpmTable,
                                             sides.getSideIntValue (side, ProductParameters::DiscSpeedRPM));
    const int factor = engine.oversamplingFactor;
    auto& set = getCoarseSet (index);
    set.setRange (begin * factor, end * factor, rpm, 0.5, factor * fs);
    engine.levelHistories[(std::size_t) index].setRange (end - begin, begin);

    const auto disc = sides.getSideDiscSettings (side);
    const double fixedPitch = disc.pitchMode == 1 ? DiscGeometry::lookup (DiscGeometry::fixedPitches,
                                                                            disc.grooveWidthPreset)
                                                  : 0.0;
    const auto size = DiscGeometry::lookup (DiscGeometry::discSizes,
                                            sides.getSideIntValue (side, ProductParameters::DiscDiameterType));
    const auto groove = DiscGeometry::lookup (disc.imperial ? DiscGeometry::imperialGrooves
                                                            : DiscGeometry::metricGrooves,
                                              disc.grooveWidthPreset);
    const double gain = sides.getSideProcessingValue (side, ProductParameters::LatheGain);
    const double width = sides.getSideProcessingValue (side, ProductParameters::LatheWidth);
    set.setDiscParameters (size.outerDiameter * 0.0005, size.innerDiameter * 0.0005, rpm, groove.width, groove.land,
                           fixedPitch, gain, width / 100.0, DiscGeometry::excursionScale, 1.0, 1.0);
    set.setMarkers (sides.getSideMarkers (side), true);

    if (! set.loadInput (block))
        set.loadInput ({});
    return true;
}

//==============================================================================
void VmrGravoraVeAudioProcessor::stopReceivingHandOver()
{
    // Under the registry lock: a hand-over into this processor that has begun ends
    // first, and none begins afterwards.
    LiveProcessorRegistry::instance().forEach ([this] (VeltmoorAudioProcessor& p) {
        if (&p == this)
            whole = false;
    });
}

// The first other live instance with the same seed and the same section times gets
// this one's recorded disc data.
void VmrGravoraVeAudioProcessor::handOverDiscData()
{
    std::vector<juce::MemoryBlock> audio, levels;
    snapshotPerSideData (audio, levels);
    const auto sections = engine.getSectionTimes();
    bool handedOver = false;

    LiveProcessorRegistry::instance().forEach ([&] (VeltmoorAudioProcessor& p) {
        // One still being made or already going is not looked into, not even for its type.
        if (handedOver || &p == this || ! p.whole)
            return;
        if (auto* twin = dynamic_cast<VmrGravoraVeAudioProcessor*> (&p))
            handedOver = twin->receiveDiscData (sections, seed, audio, levels);
    });
}

bool VmrGravoraVeAudioProcessor::receiveDiscData (const std::vector<std::pair<double, double>>& sections,
                                                  int senderSeed, const std::vector<juce::MemoryBlock>& audio,
                                                  const std::vector<juce::MemoryBlock>& levels)
{
    if (! whole)
        return false;

    int count = 0;
    {
        const juce::ScopedLock audioLock (getCallbackLock());
        const juce::ScopedLock lock (refreshThread.refreshMutex);
        if (seed != senderSeed || engine.getSectionTimes() != sections)
            return false;
        count = installPerSideData (audio, levels);
    }
    computeModels (count);
    return true;
}
