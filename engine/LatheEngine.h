#pragma once

#include "engine/cutting/CoarseSet.h"
#include "engine/dsp/Crossfade.h"
#include "engine/HostRateChain.h"
#include "engine/LatheModel.h"
#include "engine/LevelHistory.h"
#include "engine/dsp/OversamplingStage.h"
#include "engine/dsp/StereoDelayLine.h"
#include "engine/dsp/StereoFrameBlock.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

// The whole signal engine: the host-rate chain (trim, preprocessors, Bypass), the lathe
// model at 1, 2, 4 or 8 times the host rate with its resamplers and dry path, the output peak
// window and one level history per disc side. Preparing allocates; processing does not.
class LatheEngine
{
public:
    // makeCoarseSet makes the coarse set of every disc side (one at construction).
    explicit LatheEngine (CoarseSetFactory makeCoarseSet);

    // Re-sizes everything for host rate fs and the current oversamplingMode; the FFT filters
    // are rebuilt only when fs changes. A rate outside 1 kHz .. 3.072 MHz or not finite is
    // refused (false, nothing changed). Allocates.
    bool prepare (int seed, double fs);

    // A model prepared off the audio thread for another quality mode or disc speed, which
    // takes over from the playing one in one step: a re-prepare costs the audio thread nothing.
    struct Standby
    {
        std::unique_ptr<LatheModel> model;
        int oversamplingMode = 1;
        int factor = 1;
        OversamplingStage* stage = nullptr;
        double hostRate = 0.0;
        int fftLatency = 0;
        std::uint32_t preparesBefore = 0;

        double modelRate() const noexcept { return factor * hostRate; }
    };

    // Off every lock: an unprepared model over this engine's disc, for makeStandby. Allocates.
    std::unique_ptr<LatheModel> makeModel();
    // Under the audio callback lock: fresh becomes a standby for quality mode and disc speed
    // rpm at the playing model's rate and seed. Allocates nothing.
    Standby makeStandby (std::unique_ptr<LatheModel> fresh, int mode, double rpm);
    // Off every lock, while the playing model runs: prepares standby for its rate and speed,
    // and the disc's recording ring for its rate. The caller then gives it every setting, as
    // it does a model prepared in place.
    void prepareStandby (Standby& standby);
    // Under the audio callback lock, on the audio thread holding the disc (DiscHold) or on
    // another thread that may wait for the disc's locks: standby takes over with the playing model's running
    // state (LatheModel::takeRunningState), and the model it replaced is left in standby for
    // the caller to free or reuse off the audio thread. Allocates nothing once the standby is
    // prepared. A new quality mode starts the engine afresh (as prepare and clearState do), a
    // new speed the model (as setProjectRange does); either way the model's revolution of
    // groove history is laid over the blocks that follow, as after a seek, so that the swap
    // costs no block the whole refill. False, and nothing changed, when the standby is stale.
    bool adopt (Standby& standby);
    // Whether the engine was prepared (or its model prepared in place) since standby was made.
    bool isStale (const Standby& standby) const noexcept
    {
        return standby.preparesBefore != prepares || standby.hostRate != hostSampleRate;
    }

    // Runs an oversampled sub-block of at most 32 frames through the lathe, or around it
    // while the lathe is off or an offline render only monitors its input, in place; feeds
    // the selected side's coarse input on the way. position: the oversampled position of
    // the first frame; advance: the transport moves; offline: the host renders offline.
    // While a side's tail plays out, tailBlock holds the same frames' input at the tail's
    // hold-back (tailPosition its position), and the output crossfades from it.
    void processSubBlock (StereoFrameBlock& block, std::int64_t position, bool advance, bool offline,
                          StereoFrameBlock* tailBlock = nullptr, std::int64_t tailPosition = 0) noexcept;

    // A side change while the groove plays on, as a disc's sides follow one another: the
    // playing model keeps what it was given and plays it out as the side's tail, beside a
    // model for the entered side, until the boundary reaches the output, where the output
    // crossfades over tailCrossfadeSeconds from the one to the other. Nothing of either
    // side is silenced.
    struct SideTail
    {
        std::unique_ptr<LatheModel> model; // the side left's; null while no tail plays
        double latheGain = 1.0, latheWidth = 1.0;
        int holdBack = 0;          // host samples, the side left's
        std::int64_t boundary = 0; // oversampled position of the entered side's first frame
        Crossfade fade;            // from the tail to the playing model
    };
    static constexpr double tailCrossfadeSeconds = 0.005;
    // The entered side's model is first run over this much of the input before the boundary:
    // the pickup's and the equalisers' filters settle well within it.
    static constexpr double runAheadSeconds = 0.1;

    // Whether a side change while the transport runs can let the playing model play its
    // tail out: it plays the groove, in sync with the host.
    bool canPlayTailOut (bool offline) const noexcept;
    // Before the entered side's settings are given: the playing model becomes the tail and a
    // fresh one, prepared as it was, plays on; boundary: the host position at the chain's
    // input of the entered side's first frame. Allocates.
    void beginSideTail (std::int64_t boundary);
    // After the entered side's settings: the new model starts on them, run ahead over the
    // input it would have been given before the boundary, so that it is settled when heard.
    void startEnteredSide();
    // In real time, from host position from (at the chain's input) before the boundary: the
    // model the model thread prepared for the entered side, its settings given, takes over
    // and settles on the input it is given until its side's programme reaches it, while the
    // playing model plays its tail out. Allocates nothing. False, and nothing changed, when
    // ready is stale or a tail still plays or waits to be freed.
    bool beginSideTailAhead (std::int64_t boundary, std::int64_t from, Standby& ready, int enteredSide) noexcept;
    // Before the boundary of a tail begun ahead (a locate, a stop): the tail's model plays
    // on as the model, and the entered side's is left in spentTail.
    void cancelSideTailAhead() noexcept;
    bool hasTail() const noexcept { return tail.model != nullptr; }
    // The tail's input for the sub-block processInput last gave the chain; its position.
    std::int64_t readTailInput (StereoFrame* x, int count, std::int64_t hostPosition) const noexcept;
    // Ends the tail once the output has crossfaded away from it, or at once (a jump, a
    // prepare). Its model is left in spentTail for the caller to free off the audio thread.
    void endTailIfHeardNoMore() noexcept;
    void dropTail() noexcept;
    // At a side change that rolls on: the gain and width in place stay with the frames
    // before boundary (host position at the chain's input) on their way to the engine.
    void holdSideGain (std::int64_t boundary) noexcept;

    // Re-sizes the look-ahead delays after a change of pickup type, pitch mode or the disc's
    // sides.
    void updateLatencyDelays();

    // Silences every state without changing sizes; the output then fades in from silence.
    void clearState() noexcept;
    // After clearState or a prepare in place, while the host plays on: the output stays silent
    // until the cleared delays hold programme again, the side's hold-back among them, and
    // fades in from there.
    void fadeInAfterClear() noexcept;
    // The cut starts afresh after the engine stood still (a host bypass), its delays holding
    // programme long gone: all are cleared and the output fades in as after clearState.
    void restartCut() noexcept;

    // Whether the lathe's output is silent or not heard, so that a model can take over
    // without a step.
    bool isModelSilent() const noexcept { return handOverFade.isFullyOff() || modelFade.isFullyOff(); }

    // The model faded out for another that is no longer wanted plays on: it fades back in as
    // soon as it has run the frames a newly taken-over model needs, counting those it has run.
    void keepModel() noexcept;

    // Host samples by which the engine delays its input, with or without the look-ahead.
    int getLatencySamples (bool withPreview) const noexcept { return chain.getLatency (withPreview); }

    // Whether the output carries the look-ahead: the lathe cuts a variable-pitch groove, whose
    // delayed input every monitor plays, unless an offline render only monitors the input.
    bool outputCarriesPreview() const noexcept
    {
        return ! modelFade.off && model->fixedPitch == 0.0 && ! skipsGroove (rendersOffline);
    }

    // Whether the reference path carries the look-ahead as the output does: always for the
    // feedback monitor and the pickups, for the input monitor only while it is reported.
    bool usesPreview() const noexcept
    {
        return outputCarriesPreview() && (model->pickupType != 0 || reportPreviewLatency);
    }

    // Whether the host is told the look-ahead of the disc's sides: the longest of them, which a
    // side with a shorter one (or none, at fixed pitch) is held back to. As the model's own,
    // it is heard only while the lathe plays the groove.
    bool tellsSidesLookAhead() const noexcept
    {
        return reportPreviewLatency && ! modelFade.off && ! skipsGroove (rendersOffline);
    }

    // What the output plays while a tripped breaker lifts the cutter: the playback falls
    // silent, but the input monitor, the feedback monitor (limited) and the paths around
    // the lathe (switched off, bypassed) go on.
    enum class LiftedOutput { silence, input, limitedFeedback };
    LiftedOutput liftedOutput() const noexcept;

    // Whether a block goes around the groove simulation: an offline render monitoring the input.
    bool skipsGroove (bool offline) const noexcept { return offline && model->pickupType == 0; }

    // The selected side's span (host samples) and the disc speed; a new speed re-prepares and
    // resets the model. False when the side's set refuses the range (nothing changed).
    bool setProjectRange (std::int64_t beginSample, std::int64_t endSample, double rpm, double hostRate);

    // One coarse set and one level history per side (n >= 1; smaller values count as 1).
    void setSideCount (int n);

    // Each side's (begin, end) in seconds, in side order.
    std::vector<std::pair<double, double>> getSectionTimes() const;

    double latheGain = 1.0;
    double latheWidth = 1.0;
    HostRateChain chain;
    LatheModelDisc disc; // outlives every model
    std::unique_ptr<LatheModel> model;
    Crossfade modelFade;
    // The model's output against silence while another model is wanted: it fades out before
    // the new one takes over (the audio thread adopts only once isModelSilent) and the new
    // one fades in.
    Crossfade handOverFade;
    StereoDelayLine modelDryDelay;
    double hostSampleRate = 44100.0;
    int oversamplingMode = 1; // 0 Eco, 1 Precise, 2 highest; set before prepare
    bool rendersOffline = false; // the host renders offline; set before prepare
    bool reportPreviewLatency = false; // the host is told the look-ahead
    // The slowest disc speed among the sides that cut at variable pitch, 0 when none does:
    // half a revolution at it is the longest look-ahead of the disc's sides.
    double slowestSideRpm = 0.0;
    int oversamplingFactor = 4;
    int firWindowType = 2;
    std::array<int, 6> firLengths { 173, 345, 51, 689, 101, 23 };
    std::vector<OversamplingStage> stages;
    OversamplingStage* activeStage = nullptr; // resamplers used when the factor is above 1
    StereoDelayLine alignDelay;
    std::array<double, 2> outputPeak {};
    std::int32_t outputPeakCount = 0;
    std::int32_t outputPeakWindow = 0;
    std::vector<LevelHistory> levelHistories;
    SideTail tail;
    std::unique_ptr<LatheModel> spentTail; // a tail's model that plays no more, to be freed

private:
    int getEnginePathLatency() const noexcept;
    // Host samples of the longest look-ahead of the disc's sides, padded as the model's own.
    int getSidesLookAhead() const noexcept;
    // Oversampled samples of delay through the resamplers and the model, unpadded.
    int getOversampledPathLatency() const noexcept;
    // The coarse input's warm-up for the model's oversampled path through stage.
    static void prepareCoarseInput (LatheModel& target, int factor, const OversamplingStage& stage, double fs,
                                    int fftLatency);
    // Room for the delays around the model in every quality mode.
    void reserveModelDelays();
    // The alignment, dry path and fade around a newly prepared model, and the latencies.
    void fitToModel();
    // clearState's share outside the model.
    void clearStateAroundModel() noexcept;
    // The delays and resamplers at the model's rate.
    void clearOversampledPath() noexcept;
    // Counts the silence a cleared chain and upsampler give the model before programme.
    void noteClearedInput() noexcept;
    // Oversampled frames of delay through the upsampler of stage at factor.
    static int getUpsamplerDelay (int factor, const OversamplingStage& stage) noexcept;
    // The model that took over fades in from silence once its delays hold its own output;
    // clearedInput: oversampled frames of silence before its input, from stages cleared with it.
    void fadeInNewModel (std::uint32_t clearedInput) noexcept;
    static void applyGainAndWidth (StereoFrame* frames, int count, double gain, double width) noexcept;
    // The side left's gain and width for frames before the entered side's first, the
    // current ones from it.
    void applySideGain (StereoFrameBlock& block, std::int64_t position) const noexcept;
    // The frames of block at positions in [from, to) into model's side's coarse input.
    static void feedCoarseInput (LatheModel& target, const StereoFrameBlock& block, std::int64_t position,
                                 std::int64_t from, std::int64_t to);
    // The tail's share of a sub-block: its model's output for tailBlock, mixed under block.
    void mixTail (StereoFrameBlock& block, StereoFrameBlock& tailBlock, std::int64_t position, bool advance) noexcept;
    // The oversampled delay from the chain's input to the model's output, at a hold-back.
    std::int64_t modelOutputDelay (const LatheModel& target, int holdBack) const noexcept;
    // The playing model becomes the tail and fresh, which has taken its running state, plays
    // on; boundary and from as beginSideTailAhead's.
    void holdTail (std::unique_ptr<LatheModel> fresh, std::int64_t boundary, std::int64_t from) noexcept;

    CoarseSetFactory makeCoarseSet;
    std::uint32_t prepares = 0; // of the model in place
    std::uint64_t modelFramesRun = 0; // by the model since it last restarted
    std::uint32_t clearedInputLeft = 0; // oversampled frames of silence still to reach the model after a clear
    double leftGain = 1.0, leftWidth = 1.0; // the side left's, for frames before enteredFrom
    std::int64_t enteredFrom = std::numeric_limits<std::int64_t>::min(); // oversampled position
    bool modelStoodStill = false; // blocks went around the model since it last ran

    LatheEngine (const LatheEngine&) = delete;
    LatheEngine& operator= (const LatheEngine&) = delete;
};
