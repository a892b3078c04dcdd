#pragma once

#include "engine/ClickGenerator.h"
#include "engine/CoarseSet.h"
#include "engine/CrackleGenerator.h"
#include "engine/GrooveBuffer.h"
#include "engine/GrooveFootprint.h"
#include "engine/PickupFilterBank.h"
#include "engine/UnevennessProfiles.h"

#include <cstdint>
#include <memory>
#include <vector>

// The oversampled cutting, pickup and defect simulation, as far as the engine prepares and
// places it: the disc sides' coarse sets, the speed and the settings that size the engine's
// delays. The simulation blocks join this class as they are built.
class LatheModel
{
public:
    LatheModel();

    // Prepares for the oversampled rate and keeps the seed.
    void prepare (int newSeed, double rate);

    // Clears the running state and places the model.
    void reset();

    // Oversampled samples by which the model delays its input.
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
    // Oversampled frames after a reset before the input reaches the model's statistics.
    std::int64_t warmupBase = 0;
    std::int64_t inputStatisticsDelay = 0;

    CrackleGenerator crackleL, crackleR;
    ClickGenerator clicksL, clicksR;
    UnevennessProfiles unevenness;
    PickupFilterBank pickupFilterBank; // with the two stylus tracers
    GrooveFootprint grooveFootprint;
    GrooveBuffer grooveBuffer;

private:
    int latency = 0; // the pickup, footprint and unevenness delays as those blocks join
};
