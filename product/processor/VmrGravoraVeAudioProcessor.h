#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "engine/dsp/Crossfade.h"
#include "engine/LatheEngine.h"
#include "engine/StandbyExchange.h"
#include "engine/dsp/ResponseGrid.h"
#include "engine/dsp/SeqLockCopy.h"
#include "engine/dsp/StereoDelayLine.h"
#include "framework/core/StateChangeNotice.h"
#include "framework/core/VeltmoorAudioProcessor.h"
#include "platform/Clock.h"
#include "product/processor/CoarsePlacementSet.h"
#include "product/processor/DiscReportStatistics.h"
#include "product/processor/DiscSideList.h"
#include "product/processor/LatheReadings.h"
#include "product/processor/MeterReadWatch.h"
#include "product/processor/ProcessorDataIds.h"
#include "product/processor/SideSwitchHandOver.h"
#include "product/processor/UpcomingSide.h"

// The product's processor: the lathe engine, the disc sides with their coarse
// placement sets and level histories, and the background thread that keeps every
// side's coarse model current.
//
// Lock order: the audio callback lock, then the refresh mutex, then a coarse set's
// mutexes or the parameter lock. Every operation here that takes the refresh mutex
// takes the callback lock first, so a caller that holds the refresh mutex must hold
// the callback lock already.
class VmrGravoraVeAudioProcessor : public VeltmoorAudioProcessor, private ProjectStringKeeper
{
public:
    // Recomputes every side's coarse placement model every 200 ms. While the disc has
    // sides to switch between it also looks every 10 ms for a switch the audio thread
    // made and has the message thread finish it, so that nothing polls there. Its mutex
    // also guards every reconfiguration of the engine and its sets.
    class RefreshThread : public juce::Thread
    {
    public:
        // rebuildModel runs on this thread whenever it looks.
        // modelWanted tells whether a model was asked for and not built yet.
        RefreshThread (LatheEngine& engine, const SideSwitchHandOver& switches, juce::AsyncUpdater& finishSwitch,
                       std::function<void()> rebuildModel, std::function<bool()> modelWanted);
        void run() override;
        // How long the thread sleeps before it looks again.
        int waitMs() const noexcept;

        juce::CriticalSection refreshMutex; // recursive

    private:
        void waitForWork (int intervalMs);
        void refreshModels();

        LatheEngine& engine;
        const SideSwitchHandOver& switches;
        juce::AsyncUpdater& finishSwitch;
        std::function<void()> rebuildModel;
        std::function<bool()> modelWanted;
    };

    // Seeds are drawn below this.
    static constexpr int seedLimit = 9999999;

    VmrGravoraVeAudioProcessor();
    ~VmrGravoraVeAudioProcessor() override;

    static std::unique_ptr<ParamManager> createParameters();

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    // Mono in and out, or stereo in and out.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Re-prepares the engine for quality mode 0 "Eco", 1 "Precise" or 2 highest and
    // reports the new latency; the mode it has already, or any other value, changes
    // nothing and takes no lock. While the host renders in real time the refresh thread
    // prepares the new model and hands it over (rebuildModel): the call itself costs nothing.
    void setQualityMode (int mode);

    // Refresh thread: prepares a model for the quality mode and disc speed of the parameters
    // when a change asked for one, outside every lock, and offers it to the audio thread,
    // which takes it over at a render call's start; the model replaced is kept for the next
    // change and freed once changes have stopped for a while.
    void rebuildModel();
    // Whether a quality or speed change waits for its model to be handed over.
    bool isModelRebuildPending() const noexcept { return modelRequests.load() != modelRequestsDone.load(); }
    // Refresh thread: a model for the side a real-time render nears, with that side's
    // settings, offered to the audio thread (UpcomingSide); what comes back is freed or reused.
    void prepareUpcomingSide();
    // Tests: runs on the refresh thread between building a model and handing it over.
    std::function<void()> beforeHandOver;

    // The live side settings into the selected side, and back (pointing the engine at
    // the selected side and dispatching every pending parameter, the 15 side
    // parameters among them).
    void storeSideSettings();
    void applySideSettings();

    // A render call in real time switches sides from settings prepared by publishSides and
    // leaves the rest of the switch to finishSideSwitch: the side left stores its settings
    // and side strings, the entered side's strings and "side_selected" follow, and the host
    // is told. The message thread finishes a switch within milliseconds, and so does
    // everything here that reads or changes the sides before it does.
    void finishSideSwitch();
    // Hands the audio thread every side's span and settings afresh; the caller holds the
    // audio callback lock, as every writer of the sides does.
    void publishSides();

    // One audio-slot block and one level block per side, in side order.
    void snapshotPerSideData (std::vector<juce::MemoryBlock>& audio, std::vector<juce::MemoryBlock>& levels);
    // Rebuilds every side's set and level history from such lists; a missing or
    // refused block leaves its side without recorded data.
    void restorePerSideData (const std::vector<juce::MemoryBlock>& audio,
                             const std::vector<juce::MemoryBlock>& levels);
    // Configures side index's set and level history from its settings and loads the
    // audio-slot block into the set; an index without a side changes nothing.
    void restoreSide (const juce::MemoryBlock& block, int index);

    // The coarse placement set of side index, which must name a side (the engine holds
    // one set per side).
    CoarsePlacementSet& getCoarseSet (int index);

    //==============================================================================
    // The editor's data channel, the host state and the disc report.

    // Sides a project holds at most: one letter, A to Z, each.
    static constexpr int maximumSideCount = 26;
    // A new side spans 20 minutes.
    static constexpr double newSideSeconds = 1200.0;

    // The value of a ProcessorDataId; void when there is none (or for any other id).
    juce::var getDataValue (int id) override;
    bool isServedWithoutProcessorLock (int id) const override;
    // Under the callback lock: copies the values the editor reads without it.
    void publishReadings() noexcept;
    // Carries out a ProcessorCommandId; a bad id or argument is ignored.
    void setDataValue (int id, const juce::var& value) override;
    // The groove recording ring is built when the microscope first opens, before the
    // command takes the callback lock.
    void prepareDataValue (int id, const juce::var& value) override;

    // The disc project travels with the parameters in the host state. A chunk the
    // framework refuses changes nothing; everything read from an accepted one is
    // validated and clamped before use.
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // One statistics map per side in side order (one in implicit single-side mode).
    std::vector<DiscReportValues> getDiscReportValues();
    DiscReportValues buildSideReportValues (int sideIndex);

    //==============================================================================
    // Members in construction order.

    bool hostBypassed = false;
    juce::Random seedGenerator;
    int seed = 0;
    juce::String projectName;
    LatheEngine engine;
    MeterReadWatch meterReads;
    SeqLockCopy<LatheReadings> readings; // as the last render call or command left them
    const CoarsePlacementModel* lastCoarseModel = nullptr; // identity of the model the editor has
    std::int64_t processedSamples = 0;
    std::uint32_t lastBlockMs = 0;
    bool playheadValid = false, playheadPlaying = false;
    double playheadSeconds = 0.0;
    double inputTrimGain = 1.0;
    DiscSideList sides;
    int lastAutoSide = -1;
    RefreshThread refreshThread;
    StereoDelayLine hostBypassDelay;
    Crossfade hostBypassFade;
    std::array<double, 100> displayFrequencies {};
    double responseSampleRate = 192000.0;
    ResponseGrid displayGrid;
    bool responseCurveDirty = false;
    double curveLatheGain = 1.0, curveLatheWidth = 100.0;
    bool automatedPlayhead = false;
    std::int64_t automatedPosition = 0;
    std::uint32_t automatedChangeMs = 0;
    std::int64_t predictedPosition = 0, lastBlockAutomatedPosition = 0;
    bool automationStalled = false;
    // After the engine was prepared in place: a side's tail is freed and the programme fades
    // back in once a block has played.
    void fadeInAfterPrepare();
    std::atomic<bool> neverRealtime { true }; // no block was processed in real time yet
    std::atomic<bool> rendering { false };    // a block was processed since the last prepare
    bool renderedOnce = false;                // a block was ever processed; under the callback lock
    int editorViewMode = 0; // kept for the editor: the view it shows

private:
    void applyDefaultSnaps();
    void fillDisplayFrequencies();
    void stopReceivingHandOver();
    void handOverDiscData();
    bool receiveDiscData (const std::vector<std::pair<double, double>>& sections, int senderSeed,
                          const std::vector<juce::MemoryBlock>& audio, const std::vector<juce::MemoryBlock>& levels);
    std::int64_t toHostSample (double seconds) const;
    // The blocks into the sides' sets and histories, under the callback lock; returns
    // the number of sides.
    int installPerSideData (const std::vector<juce::MemoryBlock>& audio, const std::vector<juce::MemoryBlock>& levels);
    // Side index's set and history from its settings and the block; false without such a side.
    bool configureSide (const juce::MemoryBlock& block, int index);
    // The models of sides first .. end - 1 (those that still exist).
    void computeModels (int end, int first = 0);
    // The side strings of a side not shown live, for an undo or redo step made on it;
    // the caller holds the audio callback lock, as every writer of the sides does.
    bool readProjectStrings (int owner, StringStateMap& strings) override;
    bool writeProjectStrings (int owner, const StringStateMap& strings) override;


    //==============================================================================
    // The audio driver and the parameter changes to the engine.
public:
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed) override;
    void parameterChanged (int index) override;

    // The latency the host is told: the engine path with the preprocessors, plus, while
    // ReportPreviewLatency is on and the lathe plays its groove, the longest look-ahead of
    // the disc's sides (half a revolution at the slowest side cut at variable pitch), to
    // which a side with a shorter one, or none at fixed pitch, is held back.
    int getReportedLatency() const;

    // The millisecond clock of the driver and the automated play head; not owned.
    void setClock (const platform::Clock& newClock) { clock = &newClock; }
    std::uint32_t nowMilliseconds() const { return clock->milliseconds(); }

private:
    // Runs the message thread's share of the side switch when the refresh thread sees one waiting.
    class SideSwitchFinisher : public juce::AsyncUpdater
    {
    public:
        explicit SideSwitchFinisher (VmrGravoraVeAudioProcessor& p) : processor (p) {}
        void handleAsyncUpdate() override;

    private:
        VmrGravoraVeAudioProcessor& processor;
    };

    // Play head of the block in host samples; stores the play-head fields.
    std::int64_t resolvePlayhead (bool automationWasStalled);
    // The side whose span holds the play head: at once offline or on the message thread,
    // else from the prepared sides without allocating or locking.
    void selectSideAt (double seconds, bool offline);
    // rollsOn: the render rolls on from the last frame into position, where a change of
    // side lets the side left play its tail out.
    void switchSideAtOnce (double seconds, bool rollsOn, std::int64_t position);
    // Whether the play head can move the selection between explicit sides.
    bool hostSidesChange() const;
    // The side whose span (opened early by the side lead) holds the host time; -1 for none.
    int findHostSideAt (double seconds) const;
    // Of count frames from the host time on, how many the side there holds.
    int framesOnSide (double seconds, int count) const;
    void switchSideInRealtime (double seconds);
    // Real time, at a render call's start while the transport rolls over explicit sides:
    // asks for the next side's model ahead and, within the run-ahead of the boundary, lets it
    // take over beside the side left's tail (tailSwitchAt then holds the boundary's host
    // position, where the side's settings switch).
    void approachNextSide (std::int64_t position, int frames, bool advance);
    // The next side the play head reaches within seconds of the host time on prepared, and
    // in how many frames from position; -1 for none.
    std::pair<int, std::int64_t> findNextBoundary (const SideSwitchHandOver::Sides& prepared, double seconds) const;
    // Whether the model thread's model for the next side fits it and the engine.
    bool upcomingFits (const LatheEngine::Standby& standby, const SideSwitchHandOver::Sides& prepared, int side);
    // The parameters dispatched since the next side's model read them, but the side's own.
    void applyDispatchedSinceUpcoming (LatheModel& model);
    // A tail's model that plays no more goes back to the model thread, or is freed where
    // that costs the audio thread nothing.
    void returnSpentTail() noexcept;
    // The model that plays the live parameters' side: a side's tail until the boundary switches
    // the settings, else the engine's.
    const LatheModel& liveModel() const noexcept;
    // The entered side's values into the live side parameters, as host automation sets them,
    // marked for the engine; left gets the values they had. True when any value changed.
    using SideValues = std::array<float, SideParameterIndices.size()>;
    bool exchangeSideValues (const SideValues& entered, SideValues& left);
    // Audio thread, after each sub-block while a real-time switch is being applied: the next
    // of the entered side's parameters to the engine.
    void dispatchNextSideParameter();
    // One sub-block of c <= 32 frames through the chain and the engine, in place.
    void processFrames (StereoFrame* x, int c, std::int64_t position, bool advance, bool offline);
    void runOversampledEngine (StereoFrame* x, int c, std::int64_t position, bool advance, bool offline);
    void trackOutputPeak (const StereoFrame* x, int c);
    void addToLevelHistory (const StereoFrame* x, int c, std::int64_t position);
    // prepareToPlay's engine rebuild under the audio callback lock and the refresh mutex;
    // returns the latency to report.
    int rebuildEngine();
    // Offline, at a render call's start: every pending change, as a prepare makes them.
    void applyPendingChangesOffline();
    // In sync mode, every side's coarse groove placement for the current settings.
    void updateCoarsePlacements();
    // setQualityMode at once, under both locks.
    void prepareQualityMode (int mode);
    // Every parameter whose value depends on the sample rate is dispatched again.
    void markSampleRateParameters();
    // Whether a quality or speed change is prepared on the refresh thread: while the host
    // renders in real time. Otherwise the change is made at once, also before the first
    // block after a prepare, when nothing plays that a change could hold up (JUCE's LV2
    // client is prepared before its host can tell it of an offline render).
    bool rebuildsInBackground() const { return isPrepared && rendering && ! isNonRealtime(); }
    void requestModelRebuild();
    // The quality mode and the disc speed the parameters ask for.
    int wantedQualityMode();
    double wantedRpm();
    // Under the audio callback lock: a standby for them when they differ from the engine's
    // and the host renders in real time.
    LatheEngine::Standby makeWantedStandby();
    // Refresh thread: standby taken over by the audio thread, or here when the host has
    // stopped rendering; false when it was stale, the host released, prepared or went
    // offline meanwhile, or the thread stops. standby then holds the model replaced or the
    // stale one.
    bool handOver (LatheEngine::Standby& standby);
    bool handOverInPlace (LatheEngine::Standby& standby);
    // Refresh thread: model becomes the spare that the next change prepares.
    void keepSpare (std::unique_ptr<LatheModel> model);
    // Audio thread, at a render call's start: takes over the standby on offer, or leaves it
    // for the next call while another thread holds the disc.
    void adoptOfferedStandby() noexcept;
    // Whether the host renders in real time and the parameters ask for another quality or
    // speed than the playing model's.
    bool isModelReplacementWanted();
    // Whether the lathe's output is not heard: silenced by its hand-over fade, switched off,
    // or bypassed by the host.
    bool isModelUnheard() const noexcept;
    // Under the callback lock, at a render call's start and in the dispatch: the lathe's
    // hand-over fade follows isModelReplacementWanted, which it returns.
    bool fadeOutForWantedModel();
    // Dispatch: true when the change to parameter index is left for later (marked again)
    // because the playing model is still heard while another is wanted.
    bool waitsForHandOverFade (int index);
    // Whether standby is still the model wanted: the host renders in real time, the engine
    // was not prepared since it was made, and the parameters have not moved on.
    bool standbyFits (const LatheEngine::Standby& standby);
    // Under the callback lock: standby takes over, and the range and the latency follow;
    // false, and nothing changed, when the engine was prepared since it was made.
    bool takeOver (LatheEngine::Standby& standby);
    // Reports the latency (deferred as the host needs) with the host-bypass delay matching it.
    void reportLatency();
    // Re-sizes the look-ahead after a change of monitor, pitch mode, lathe activity or the
    // disc's sides and reports it when asked to.
    void updatePreviewLatency();
    // The engine's look-ahead delays for the sides' speeds: the live parameters' side and
    // the others.
    void updateLatencyDelays();
    // A side's disc speed while it cuts at variable pitch, else 0: of an entry, or of the
    // live parameters (which the audio thread may read).
    double sideLookAheadRpm (const DiscSideEntry& side);
    double wantedLookAheadRpm();
    // Under the callback lock: the sides besides the live parameters' one now look ahead at
    // most half a revolution at rpm (0 for none).
    void setOtherSidesLookAheadRpm (double rpm);
    void resizeHostBypassDelay (int latency);
    // Room for every latency of the engine in any quality mode with any look-ahead, so that
    // resizing the host-bypass delay while audio runs or at a hand-over allocates nothing.
    void reserveHostBypassDelay();

    Parameter& parameter (int index) { return controller.getManager().getParameter (index); }
    void clearDspBits (std::initializer_list<int> indices);
    void markForDsp (std::initializer_list<int> indices);
    // The set the engine feeds; null while the selected side has no set.
    CoarsePlacementSet* findSelectedSet();
    void applyPlayheadSync();
    void applyManualRadius();
    // False when a new disc speed is left to rebuildModel, which applies the range then.
    bool applyRange();
    void applyGeometry();
    void applyFixedPitch (double fixedPitch);
    void applyEdit();
    void applyImperialDistances();
    void applyAutomatedPosition();
    void designPreprocessor (int active, int frequency, int slope);
    double wantedFixedPitch();
    // What parameter index sets in model, from the parameter values alone: the one place
    // both the dispatch to the playing model and a model built for a hand-over take it from.
    // What a change does to a running model (a seek, a blank groove) stays the dispatch's.
    void applyToModel (int index, LatheModel& model);
    // Every parameter's share, and the selected side, as a prepare's dispatch gives them.
    void applyAllToModel (LatheModel& model);
    // The parameters dispatched to the playing model since a model for a hand-over read them,
    // applied to that model; the last are taken under the callback lock, where no dispatch runs.
    void applyDispatchedSinceBuild (LatheModel& model);

    const platform::Clock* clock = &platform::Clock::system();

    // A sub-block's frames for the engine and, oversampled, its chunks: kept here so that no
    // call need clear them first.
    StereoFrameBlock engineBlock, tailBlock;
    std::array<StereoFrame, maxSubBlockFrames * 8> oversampledFrames, tailFrames;
    // The host position after the last block that moved the transport; none after one that did not.
    std::int64_t rolledTo = std::numeric_limits<std::int64_t>::min();

    SideSwitchHandOver sideSwitches;
    // Quality and speed changes asked for, and those rebuildModel has answered.
    std::atomic<std::uint32_t> modelRequests { 0 }, modelRequestsDone { 0 };
    StandbyExchange standbys;
    UpcomingSide upcoming;
    // The host position where a side's tail began ahead switches the side's settings; none
    // while no such switch waits. Audio thread, or under the callback lock.
    std::int64_t tailSwitchAt = std::numeric_limits<std::int64_t>::min();
    // A bit per parameter dispatched since the model for the next side read them.
    std::atomic<std::uint64_t> dispatchedSinceUpcoming { 0 };
    // Refresh thread: the model last replaced (or made and not wanted), prepared again for
    // the next change while changes follow one another, freed once they stop.
    std::unique_ptr<LatheModel> spareModel;
    std::uint32_t spareModelSinceMs = 0;
    std::atomic<std::uint32_t> renderCalls { 0 }; // tells the refresh thread that the host renders
    // A bit per parameter dispatched since a model for a hand-over began to be built: the
    // hand-over applies those again, so the model plays every setting of its moment.
    std::atomic<std::uint64_t> dispatchedSinceStandby { 0 };
    static_assert (ProductParameters::count <= 64);
    std::uint32_t pendingSideParameters = 0; // bits of SideParameterIndices positions; under the callback lock
    // The entered side's span, which applyRange takes until the side strings follow the switch.
    std::atomic<bool> useSwitchedSpan { false };
    std::atomic<double> switchedBegin { 0.0 }, switchedEnd { 0.0 };
    std::pair<double, double> stringSpan { 0.0, 1.0 }; // the side strings' span as applyRange read it last
    double otherSidesLookAheadRpm = 0.0; // of the sides besides the live parameters' one; under the callback lock
    // Hosts build the processor on their message thread.
    const juce::Thread::ThreadID messageThread = juce::Thread::getCurrentThreadId();
    // Edits of the disc project outside the parameters, and finished side switches.
    StateChangeNotice projectChangeNotice { *this };
    SideSwitchFinisher sideSwitchFinisher { *this }; // last, so it is cancelled before anything it reaches goes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VmrGravoraVeAudioProcessor)
};
