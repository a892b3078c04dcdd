#pragma once

#include "engine/defects/ClickGenerator.h"
#include "engine/cutting/CoarseInput.h"
#include "engine/cutting/CoarseSet.h"
#include "engine/defects/CrackleGenerator.h"
#include "engine/cutting/CutAlignment.h"
#include "engine/cutting/CutInput.h"
#include "engine/cutting/CutMeters.h"
#include "engine/cutting/CutPosition.h"
#include "engine/cutting/CutSide.h"
#include "engine/cutting/CutterHead.h"
#include "engine/cutting/GrooveBuffer.h"
#include "engine/cutting/GrooveFootprint.h"
#include "engine/cutting/GroovePitch.h"
#include "engine/cutting/GroovePlacement.h"
#include "engine/cutting/GroovePointRecorder.h"
#include "engine/cutting/GrooveWalls.h"
#include "engine/cutting/InputMeters.h"
#include "engine/playback/PickupFilterBank.h"
#include "engine/playback/PlaybackChain.h"
#include "engine/playback/PlaybackMeters.h"
#include "engine/playback/UnevennessProfiles.h"

#include <cstdint>
#include <memory>
#include <vector>

// What outlives a lathe model that an engine replaces: the disc sides' coarse sets and the
// groove recording, which other threads reach without going through the model.
struct LatheModelDisc
{
    std::vector<std::unique_ptr<CoarseSet>> sides; // one per disc side
    GrooveBuffer grooveBuffer;
};

// Holds the locks that re-ranging the disc takes (the groove buffer's sizing, every side's
// input), each tried rather than waited for: the audio thread, holding them across a
// hand-over, never waits for another thread. A disc that is busy is not held at all.
class DiscHold
{
public:
    explicit DiscHold (LatheModelDisc& disc) noexcept;
    ~DiscHold();
    bool isHeld() const noexcept { return held; }

    DiscHold (const DiscHold&) = delete;
    DiscHold& operator= (const DiscHold&) = delete;

private:
    void releaseSides (std::size_t count) noexcept;

    LatheModelDisc& disc;
    bool held = false;
};

// The oversampled cutting, pickup and defect simulation: the cutting and playback stages over
// the disc sides' coarse sets and the latency they add. Members are released in the reverse
// order of their declaration: every stage before the blocks it refers to.
class LatheModel
{
public:
    // A model with a disc of its own.
    LatheModel();
    // A model over disc, which outlives it.
    explicit LatheModel (LatheModelDisc& disc);

    // Designs every filter and sizes every window and delay for the oversampled rate, the
    // disc speed and the seed, and moves every side's span to the rate; running state is
    // kept except in re-sized buffers (callers follow with reset). Allocates.
    void prepare (int newSeed, double rate);

    // prepare's share that touches this model alone, so that a model can be prepared while
    // another plays over the same disc; attachToDisc then does the rest. Allocates.
    void prepareStages (int newSeed, double rate);
    void attachToDisc();

    // What a user sees of other's run, for a model that takes over from it: the side and
    // the place it cuts, the meters' state and the head's temperature and breaker trip. The
    // settings are the caller's: it applies them as it would to any prepared model.
    void takeRunningState (const LatheModel& other);

    // Clears all running state; in sync mode places the model at the model position, in
    // manual mode starts a blank groove. Allocates nothing.
    void reset();
    // reset, with the placement's revolution of groove history laid over the following
    // blocks as a seek lays it: a transport start or a model swap costs no single block the
    // whole refill.
    void restart();

    // Cuts a block of at most maxModelBlockFrames frames in place. samplePosition is the
    // oversampled host position of its first frame, playing the host transport state.
    void processBlock (StereoFrame* frames, int n, std::int64_t samplePosition, bool playing);

    // Places the cutting on the selected side at samplePosition (oversampled, host
    // timeline): fills the cutting histories from the side's coarse model, restarts the
    // groove-point and coarse-input warm-ups and reads the marker gap there. Allocates nothing.
    void seek (std::int64_t samplePosition);

    // As seek, but the revolution of groove history is laid over the blocks that follow, each
    // just ahead of the cut: a jump costs no single block the whole refill.
    void beginSeek (std::int64_t samplePosition);

    // Starts a blank groove at the current place. Allocates nothing.
    void resetState();

    // Clears the input, width, distortion and noise meters, the width at the side's groove.
    void clearMeters() noexcept;

    // PickupType: what the playback plays (0 "Lathe: Input", 1 "Lathe: Feedbk", 2..4 the
    // pickups). A pickup change while audio runs fades over the next frames.
    void setPickupType (int type);

    // Clears a breaker trip, cools the head and resets the model.
    void resetCircuitBreaker();

    // Oversampled samples by which the model delays its input.
    int getLatency() const noexcept { return latency; }

    // Half a revolution (revolutionFraction of one) at the oversampled rate.
    int getLookAheadLength() const noexcept { return lookAheadLength (rpm, revolutionFraction, sampleRate); }
    // The look-ahead of a model cutting at discRpm at the rate.
    static int lookAheadLength (double discRpm, double fraction, double rate) noexcept;

    // Gives the disc speed to every speed-dependent block: the tracer and the footprint
    // no slower than 16 2/3 rpm, the others as given. A new speed empties the groove recording.
    void applyDiscSpeed (double discRpm);
    // applyDiscSpeed's share that touches this model alone, and the rest.
    void applyDiscSpeedToStages (double discRpm);
    void applyDiscSpeedToRecording (double discRpm);

private:
    std::unique_ptr<LatheModelDisc> ownDisc; // only for a model without an engine's disc

public:
    std::vector<std::unique_ptr<CoarseSet>>& sides; // one per disc side
    GrooveBuffer& grooveBuffer;
    int selectedSide = 0;
    int seekedSide = -1;
    double rpm = 33.333333333333336;
    double revolutionFraction = 0.5;
    int manualMode = 1;
    int pickupType = 3; // 0 = "Lathe: Input"
    double manualRadius = 0.1463;
    double fixedPitch = 0.0; // 0 = variable pitch
    double sampleRate = 44100.0;
    int seed = 0;
    // The input, width, distortion and noise meters run only while this is set; otherwise
    // they keep their values. They are a tenth of the render and only an editor reads them.
    bool metersLive = true;
    // Whether the cut goes into the disc's groove recording: not while the model plays a
    // side's tail out, or is run ahead over programme that another model records.
    bool recordsGroove = true;
    // Oversampled frames after a reset before the input reaches the model's statistics.
    std::int64_t warmupBase = 0;
    std::int64_t inputStatisticsDelay = 0;

    CrackleGenerator crackleL, crackleR;
    ClickGenerator clicksL, clicksR;
    UnevennessProfiles unevenness;
    PickupFilterBank pickupFilterBank; // with the stylus tracer
    GrooveFootprint grooveFootprint;

    // The cutting half of every block, stage by stage.
    CutPosition position;
    CutInput cutInput;
    InputMeters inputMeters;
    GroovePitch groovePitch;
    GroovePlacement groovePlacement;
    CutterHead cutterHead;
    GrooveWalls grooveWalls { grooveFootprint };
    CutAlignment cutAlignment;
    CutMeters cutMeters;
    GroovePointRecorder groovePoints;
    CutSide cutSide; // of the selected side, read when the model is placed on it

    // The playback half of every block.
    PlaybackChain playback { pickupFilterBank, crackleL, crackleR, clicksL, clicksR, unevenness };
    PlaybackMeters playbackMeters;
    // The selected side's coarse input, fed by the engine.
    CoarseInput coarseInput;

private:
    // Per-frame results of the cutting that the rest of the block reads.
    struct CutFrames
    {
        StereoFrame dry[maxModelBlockFrames], dryForPlayback[maxModelBlockFrames], drive[maxModelBlockFrames];
        double halfWidth[maxModelBlockFrames], radius[maxModelBlockFrames];
        double inner[maxModelBlockFrames], outer[maxModelBlockFrames];
    };

    void cutGroove (StereoFrame* frames, int n, std::int64_t samplePosition, bool playing, CutFrames& cut);
    void recordGroovePoints (const CutFrames& cut, int n, std::int64_t samplePosition);
    void clampRadiusForPlayback (CutFrames& cut, int n) const noexcept;
    void readSelectedSide();
    void prepareSides();

    int latency = 0; // the pickup, footprint and unevenness delays
    double stagesRpm = 0.0; // the disc speed applied to the stages since they were prepared
};
