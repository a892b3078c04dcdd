#pragma once

#include "engine/DistortionMeters.h"
#include "engine/GrooveDefects.h"
#include "engine/LatheMonitor.h"
#include "engine/PickupFilterBank.h"
#include "engine/PlaybackOutput.h"
#include "engine/RecordedSurfaceNoise.h"
#include "engine/StereoDelayLine.h"
#include "engine/StereoFrameBlock.h"
#include "engine/TwiceRateTracer.h"
#include "engine/UnevennessStage.h"

#include <cstdint>

// Plays the groove just cut: where the stylus touches the two walls, the defects of a
// played disc, the stylus's response, tracing at twice the rate, the magnetic pickup and
// its equalisation, or instead the lathe's input or feedback coil, written into the block.
class PlaybackChain
{
public:
    // The cut groove of one block, frame by frame (metres; half-widths negative).
    struct Groove
    {
        const double* innerWall = nullptr;
        const double* outerWall = nullptr;
        const double* halfWidth = nullptr;
        const double* radius = nullptr;
        const StereoFrame* dry = nullptr; // the input, aligned with the walls
        int count = 0;
        bool turning = true;         // the disc turns: manual mode or the transport playing
        bool breakerLifted = false;  // the breaker has tripped in Action mode
        double excursionScale = 1.1140846016432676e-05;
    };

    PlaybackChain();

    // Designs and sizes for the oversampled rate fs and the disc's seed; the pickup
    // design is applied at once. Allocates.
    void prepare (double fs, std::int32_t seed);

    // The disc speed of the tracers, the defects and the pickup.
    void setRpm (double rpm);

    // Clears every state; the next pickup change applies at once.
    void reset() noexcept;

    // PickupType: 0 "Lathe: Input", 1 "Lathe: Feedbk", 2..4 the pickups. A pickup applies
    // at once before any audio ran since the last reset or at a new rate; otherwise it
    // fades out, changes and fades in on the audio thread.
    void setPickupType (int type, double rate);

    // Model frames by which the playback lags the cut walls.
    int latency() const noexcept { return tracer.latency() + unevenness.centreDelay(); }

    // Plays one block; the playback distortion and noise figures go to meter.
    void process (const Groove& groove, StereoFrameBlock& block, PlaybackQualityMeter& meter) noexcept;

    bool latheMonitoring() const noexcept { return monitor.fade.off; }

    bool pickupDelta = false; // hear the tracing's deviation from the groove

    PickupFilterBank pickupFilterBank;
    GrooveDefects defects;
    UnevennessStage unevenness;
    PlaybackOutput output;
    LatheMonitor monitor;

private:
    using Frames = StereoFrame[maxSubBlockFrames + 1];
    using Flags = bool[maxSubBlockFrames + 1];

    void applyPickupDesign();
    void contactPoints (const Groove& groove, Frames contact) const noexcept;
    void idle (const Groove& groove, Frames contact, StereoFrameBlock& block) noexcept;
    void changePickup (int n, Flags plain, double* fadeGain, Flags fadingOut) noexcept;
    void stylus (const Groove& groove, const Flags plain, Frames contact, Frames reference) noexcept;
    void pickUp (const Groove& groove, const Flags plain, const Frames played, Frames traced, Frames pickup) noexcept;
    void measure (const Groove& groove, const Flags plain, const Flags fadingOut, const Frames reference, Frames pickup,
                  const Frames wear, const Frames noise, PlaybackQualityMeter& meter) noexcept;
    void writeOutput (const Groove& groove, const Flags plain, const double* fadeGain, const Frames reference,
                      const Frames traced, const Frames pickup, StereoFrameBlock& block) noexcept;

    TwiceRateTracer tracer { pickupFilterBank };
    RecordedSurfaceNoise recordedNoise;
    StereoDelayLine pickupLatencyDelay;
    double sampleRate = 0.0;
    std::int32_t seed = 0;
    double stylusDesignRadius = 0.0;
    bool feedbackMonitoring = false;

    bool pickupChangeRequested = false, pickupChangeFading = false, audioRunning = false;
    std::uint32_t pickupChangeCounter = 1, pickupChangeLength = 1;
};
