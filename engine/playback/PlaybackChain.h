#pragma once

#include "engine/playback/GrooveDefects.h"
#include "engine/playback/LatheMonitor.h"
#include "engine/dsp/ModelBlock.h"
#include "engine/playback/PickupFilterBank.h"
#include "engine/playback/PlaybackMeters.h"
#include "engine/playback/PlaybackOutput.h"
#include "engine/playback/RecordedSurfaceNoise.h"
#include "engine/dsp/StereoDelayLine.h"
#include "engine/playback/TwiceRateTracer.h"
#include "engine/playback/UnevennessStage.h"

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
        bool breakerLifted = false;  // the breaker has tripped in Action mode
        double excursionScale = 1.1140846016432676e-05;
    };

    // The pickup bank, the dust generators and the unevenness profiles belong to the
    // model, which gives them the disc speed.
    PlaybackChain (PickupFilterBank& bank, CrackleGenerator& crackleL, CrackleGenerator& crackleR, ClickGenerator& clicksL,
                   ClickGenerator& clicksR, UnevennessProfiles& unevennessProfiles);

    // Designs and sizes for the oversampled rate fs and the disc's seed, and applies the
    // pickup type at once. Allocates.
    void prepare (double fs, std::int32_t seed, int pickupType);

    // Clears every state; the next pickup change applies at once.
    void reset() noexcept;

    // PickupType: 0 "Lathe: Input", 1 "Lathe: Feedbk", 2..4 the pickups. A pickup applies
    // at once before any audio ran since the last reset or at a new rate; otherwise it
    // fades out, changes and fades in on the audio thread.
    void setPickupType (int type, double rate);

    // Model frames by which the playback lags the cut walls.
    int latency() const noexcept { return tracer.latency() + unevenness.centreDelay(); }

    // Plays one block of groove.count frames into out while the disc turns (the model does
    // not play a standing disc); the playback's distortion and noise figures go to meters,
    // unless it is null because no one reads them.
    void process (const Groove& groove, StereoFrame* out, PlaybackMeters* meters) noexcept;

    bool latheMonitoring() const noexcept { return monitor.fade.off; }

    bool pickupDelta = false; // hear the tracing's deviation from the groove

    PickupFilterBank& pickupFilterBank;
    GrooveDefects defects;
    UnevennessStage unevenness;
    PlaybackOutput output;
    LatheMonitor monitor;

private:
    using Frames = StereoFrame[maxModelBlockFrames];
    using Flags = bool[maxModelBlockFrames];

    void applyPickupDesign();
    void contactPoints (const Groove& groove, Frames contact) const noexcept;
    void idle (const Groove& groove, Frames contact, StereoFrame* out) noexcept;
    void play (const Groove& groove, Frames contact, StereoFrame* out, PlaybackMeters* meters) noexcept;
    void changePickup (int n, Flags plain, double* fadeGain, Flags fadingOut) noexcept;
    void stylus (const Groove& groove, const Flags plain, Frames contact, Frames reference) noexcept;
    void pickUp (const Groove& groove, const Flags plain, const Frames played, Frames traced, Frames pickup) noexcept;
    // Adds the recorded surface noise to the pickup and meters the playback; noise turns
    // from the defects' (L, R) into the whole surface noise as (mid, side).
    void measure (const Groove& groove, const Flags plain, const Flags fadingOut, const Frames reference, Frames pickup,
                  const Frames wear, Frames noise, PlaybackMeters* meters) noexcept;
    void writeOutput (const Groove& groove, const Flags plain, const double* fadeGain, const Frames reference,
                      const Frames traced, const Frames pickup, StereoFrame* out) noexcept;

    // A block's intermediate frames, kept here so that no block need clear them first.
    struct Scratch
    {
        Frames contact, wear, noise, reference, traced, pickup, recording, played;
    };

    Scratch scratch;
    TwiceRateTracer tracer { pickupFilterBank };
    RecordedSurfaceNoise recordedNoise;
    StereoDelayLine pickupLatencyDelay;
    std::int32_t seed = 0;
    double stylusDesignRadius = 0.0;
    bool feedbackMonitoring = false;

    bool pickupChangeRequested = false, pickupChangeFading = false, audioRunning = false;
    std::uint32_t pickupChangeCounter = 1, pickupChangeLength = 1;
};
