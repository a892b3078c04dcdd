#pragma once

#include "engine/CoarseInput.h"
#include "engine/CoarseSet.h"
#include "engine/CutAlignment.h"
#include "engine/CutInput.h"
#include "engine/CutMeters.h"
#include "engine/CutPosition.h"
#include "engine/CutSide.h"
#include "engine/CutterHead.h"
#include "engine/DistortionMeters.h"
#include "engine/GrooveBuffer.h"
#include "engine/GrooveFootprint.h"
#include "engine/GroovePitch.h"
#include "engine/GroovePlacement.h"
#include "engine/GroovePointRecorder.h"
#include "engine/GrooveWalls.h"
#include "engine/InputMeters.h"
#include "engine/PlaybackChain.h"

#include <cstdint>
#include <memory>
#include <vector>

// The oversampled cutting, pickup and defect simulation: the disc sides' coarse sets, the
// cutting stages, the pickup, the defects and the playback state, and the latency they add.
// Members are declared in the reverse order of their release, so the side list goes last.
class LatheModel
{
public:
    // Designs every filter and sizes every window and delay for the oversampled rate, the
    // disc speed and the seed; running state is kept except in re-sized buffers (callers
    // follow with reset). Allocates.
    void prepare (int newSeed, double rate);

    // Clears all running state; in sync mode places the model at the model position, in
    // manual mode starts a blank groove. Allocates nothing.
    void reset();

    // Cuts a block of at most maxModelBlockFrames frames in place. samplePosition is the
    // oversampled host position of its first frame, playing the host transport state.
    void processBlock (StereoFrame* frames, int n, std::int64_t samplePosition, bool playing);

    // Places the cutting history at samplePosition (oversampled, host timeline) of the
    // selected side from its coarse model. Allocates nothing.
    void seek (std::int64_t samplePosition);

    // Starts a blank groove at the current place. Allocates nothing.
    void resetState();

    // Clears a breaker trip, cools the head and resets the model.
    void resetCircuitBreaker();

    // Oversampled samples by which the model delays its input: the pickup, the footprint
    // and the unevenness centre.
    int getLatency() const noexcept { return latency; }

    // Half a revolution (revolutionFraction of one) at the oversampled rate.
    int getLookAheadLength() const noexcept;

    // Frames of the oversampler and the host-rate filters that precede the model's input
    // after a reset: groove points and coarse input statistics wait for them.
    void setInputOffset (std::int64_t frames);

    // Gives the disc speed to every speed-dependent block: the tracers and the footprint
    // no slower than 16 2/3 rpm, the others as given. A new speed empties the groove recording.
    void applyDiscSpeed (double discRpm);

    std::vector<std::unique_ptr<CoarseSet>> sides; // one per disc side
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
    // Oversampled frames after a reset before the input reaches the model's statistics.
    std::int64_t warmupBase = 0;
    std::int64_t inputStatisticsDelay = 0;
    double inputStatisticsSeconds = 0.3;
    std::uint32_t inputStatisticsWarmup = 0; // frames of pre-emphasis settling before input statistics count

    PlaybackChain playbackChain; // the pickup with its tracers, the defects and lathe monitoring
    PlaybackQualityMeter playbackMeter;
    GrooveFootprint grooveFootprint;
    GrooveBuffer grooveBuffer;
    CoarseInput coarseInput;

    // The cutting half of every block (in the order released last to first).
    CutPosition position;
    CutInput cutInput;
    CutterHead cutterHead;
    GrooveWalls grooveWalls { grooveFootprint };
    CutAlignment cutAlignment;
    GroovePitch groovePitch;
    GroovePlacement groovePlacement;
    InputMeters inputMeters;
    CutMeters cutMeters;
    GroovePointRecorder groovePoints;
    CutSide cutSide; // of the selected side, read when the model is placed on it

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

    int latency = 0;
};
