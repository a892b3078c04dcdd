#pragma once

#include "engine/BiquadSection.h"
#include "engine/ClickGenerator.h"
#include "engine/CoarsePointWindow.h"
#include "engine/CoarseSet.h"
#include "engine/CrackleGenerator.h"
#include "engine/CuttingHistory.h"
#include "engine/DelayLine.h"
#include "engine/GrooveBuffer.h"
#include "engine/GrooveFootprint.h"
#include "engine/PickupFilterBank.h"
#include "engine/PlaybackState.h"
#include "engine/StereoBiquadSection.h"
#include "engine/StereoDelayLine.h"
#include "engine/UnevennessProfiles.h"

#include <cstdint>
#include <memory>
#include <vector>

// The oversampled cutting, pickup and defect simulation, as far as the engine prepares,
// resets and places it: the disc sides' coarse sets, the cutting history, the pickup, the
// defects and the playback state, and the latency they add. Members are declared in the
// reverse order of their release, so the side list goes last.
class LatheModel
{
public:
    LatheModel();

    // Designs every filter and sizes every window and delay for the oversampled rate, the
    // disc speed and the seed; running state is kept except in re-sized buffers (callers
    // follow with reset). Allocates.
    void prepare (int newSeed, double rate);

    // Clears all running state; in sync mode places the model at modelPosition, in manual
    // mode starts a blank groove. Allocates nothing.
    void reset();

    // Places the cutting history at samplePosition (oversampled, host timeline) of the
    // selected side from its coarse model. Allocates nothing.
    void seek (std::int64_t samplePosition);

    // Starts a blank groove at the current place. Allocates nothing.
    void resetState() noexcept;

    // Oversampled samples by which the model delays its input: the pickup, the footprint
    // and the unevenness centre.
    int getLatency() const noexcept { return latency; }

    // Half a revolution (revolutionFraction of one) at the oversampled rate.
    int getLookAheadLength() const noexcept;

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
    double lateralScale = 1.0, verticalScale = 1.0;
    double excursionScale = 0.07 / (2.0 * M_PI * 1000.0); // m of groove excursion per unit
    // Oversampled frames after a reset before the input reaches the model's statistics.
    std::int64_t warmupBase = 0;
    std::int64_t inputStatisticsDelay = 0;
    double inputStatisticsSeconds = 0.3;
    std::uint32_t inputStatisticsWarmup = 0;
    std::uint32_t inputStatisticsCounter = 0;
    std::uint32_t warmupStep = 0, warmupCounter = 0;

    std::int64_t modelPosition = 0;
    std::int64_t manualSamplePosition = 0;
    // The revolution that starts the manual-mode rate measurement: the first one, which
    // the blank groove ramps in over, is skipped.
    int captureRevolution = 1;
    double captureRadius = 0.0, manualConsumption = 0.0, manualCapacitySeconds = 0.0;
    int markerGapPoint = -1;
    bool inMarkerGap = false;
    bool wasPlaying = false;

    PlaybackState playback;
    CrackleGenerator crackleL, crackleR;
    ClickGenerator clicksL, clicksR;
    UnevennessProfiles unevenness;
    PickupFilterBank pickupFilterBank; // with the two stylus tracers
    GrooveFootprint grooveFootprint;
    GrooveBuffer grooveBuffer;
    StereoDelayLine monitorDelay, inputAlignDelay, driveAlignDelay;
    DelayLine halfWidthAlignDelay;
    StereoBiquadSection dcHighPass, riaaPreEmphasis;
    BiquadSection fixedPitchSmoother;
    CuttingHistory history;

private:
    CoarseSet* selectedSet() const noexcept;
    void prepareSides();
    void prepareCutting();
    void preparePickup();
    void resetPickup() noexcept;
    void resetUnevenness() noexcept;

    CoarsePointWindow seekPoints;
    int latency = 0;
};
