/*
 * Turns one block of cut groove into playback sound, by a chain of block-long stages that hand
 * their frames on through shared scratch buffers. Each block first gets its contact points. It is
 * then either played through defects, stylus, tracing, pickup, metering and output, or idled,
 * which writes silence and only keeps the delays filled; the lathe monitor runs last on both
 * paths. A pickup change is requested through flags and a counter that the next played blocks work
 * off frame by frame. Preparing must come before processing, since it sizes the delay and the
 * fade.
 */
#include "engine/playback/PlaybackChain.h"

#include "engine/playback/MagneticPickup.h"
#include "engine/dsp/StereoFrameMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int latheFeedback = 1, firstPickup = 2, lastPickup = 4;
// Unit-to-unit spread of the playback decoders per pickup type 2..4.
constexpr double pickupTolerance[] = { 0.01, 0.025, 0.02 };
// The stylus response follows the radius in steps of 0.1 mm.
constexpr double stylusRadiusStep = 1e-4;

bool isPickup (int type) { return type >= firstPickup && type <= lastPickup; }
} // namespace

// Only references to the bank, generators and profiles come in, so the bank must outlive the
// chain. The tracer member is built from the bank reference, which is declared before it.
PlaybackChain::PlaybackChain (PickupFilterBank& bank, CrackleGenerator& crackleL, CrackleGenerator& crackleR,
                              ClickGenerator& clicksL, ClickGenerator& clicksR, UnevennessProfiles& unevennessProfiles)
    : pickupFilterBank (bank), defects (crackleL, crackleR, clicksL, clicksR), unevenness (unevennessProfiles)
{
}

// The order matters: the latency delay and the monitor are sized from latencies read after the
// tracer and the unevenness stage are prepared, and the reset clears audioRunning so that the
// pickup type set last applies at once.
void PlaybackChain::prepare (double fs, std::int32_t discSeed, int pickupType)
{
    seed = discSeed;
    auto& bank = pickupFilterBank;
    bank.tracer.prepare (2.0 * fs);
    // A corner of 5 Hz as radians per sample: at 96000 Hz about 0.000327.
    for (auto& coil : bank.coils)
        coil.rate = 2.0 * M_PI * 5.0 / fs;
    defects.prepare (fs);
    unevenness.prepare (fs);
    output.prepare (fs);
    recordedNoise.prepare (bank, fs);
    tracer.prepare();
    pickupLatencyDelay.resize (static_cast<std::uint32_t> (tracer.latency()), 0.0, 0.0, 0.0, 0.0);
    // The fade lasts 0.15 s in whole frames, 14400 at 96000 Hz; at least 1, because the fade gain
    // divides by it.
    pickupChangeLength = std::max (1u, static_cast<std::uint32_t> (std::floor (0.15 * fs + 0.5)));
    monitor.prepare (fs, seed, latency());
    reset();
    setPickupType (pickupType, fs);
}

void PlaybackChain::reset() noexcept
{
    auto& bank = pickupFilterBank;
    monitor.reset();
    defects.reset();
    unevenness.reset();
    output.reset();
    tracer.reset();
    recordedNoise.reset (bank);
    pickupLatencyDelay.clear();
    for (auto* c : { &bank.eqCascade, &bank.eqInverse })
        c->clearState();
    bank.resonanceL.clearState();
    bank.resonanceR.clearState();
    bank.stylusFilter.clearState();
    // Each coil starts from the resting state for its own bias, not from zero.
    for (auto& coil : bank.coils)
        coil.state = PickupFilterBank::coilRestState (coil.d);
    bank.recomputeRequested = { true, true };
    // A full counter means full gain, so playback after a reset starts without a fade in.
    pickupChangeCounter = pickupChangeLength;
    pickupChangeRequested = pickupChangeFading = audioRunning = false;
}

// Types outside 2 to 4 leave the bank as it is and only switch the monitor, with a decoder spread
// of zero. The bank's rate is compared before it is overwritten, and its fields are set before the
// design that reads them.
void PlaybackChain::setPickupType (int type, double rate)
{
    auto& bank = pickupFilterBank;
    feedbackMonitoring = type == latheFeedback;
    monitor.fade.off = ! isPickup (type);
    double spread = 0.0;
    if (isPickup (type))
    {
        const bool newRate = rate != bank.sampleRate;
        bank.requestedPickup = type;
        bank.seed = seed + 5;
        bank.sampleRate = rate;
        if (newRate || ! audioRunning)
            applyPickupDesign();
        else
            pickupChangeRequested = true;
        spread = pickupTolerance[type - firstPickup];
    }
    output.designDecoders (seed, rate, spread);
}

// The defects must follow the bank again here, because a change in the middle of a block comes
// after process has already made them follow.
void PlaybackChain::applyPickupDesign()
{
    pickupFilterBank.update();
    defects.followPickup (pickupFilterBank);
}

void PlaybackChain::process (const Groove& groove, StereoFrame* out, PlaybackMeters* meters) noexcept
{
    auto& contact = scratch.contact;

    // The bank may have been redesigned for a new speed since the last block.
    defects.followPickup (pickupFilterBank);
    contactPoints (groove, contact);
    if (monitor.isSettled() || groove.breakerLifted)
        idle (groove, contact, out);
    else
        play (groove, contact, out, meters);
    monitor.process (groove.dry, out, groove.count, feedbackMonitoring, groove.breakerLifted);
}

// The pickup change runs first because it fills the plain flags that the later stages use to skip
// frames.
void PlaybackChain::play (const Groove& groove, Frames contact, StereoFrame* out, PlaybackMeters* meters) noexcept
{
    auto &wear = scratch.wear, &noise = scratch.noise, &reference = scratch.reference, &traced = scratch.traced, &pickup = scratch.pickup;
    Flags plain, fadingOut;
    double fadeGain[maxModelBlockFrames];
    const int n = groove.count;

    changePickup (n, plain, fadeGain, fadingOut);
    defects.process (contact, groove.halfWidth, groove.radius, plain, n, wear, noise);
    stylus (groove, plain, contact, reference);
    pickUp (groove, plain, contact, traced, pickup);
    measure (groove, plain, fadingOut, reference, pickup, wear, noise, meters);
    writeOutput (groove, plain, fadeGain, reference, traced, pickup, out);
}

void PlaybackChain::contactPoints (const Groove& groove, Frames contact) const noexcept
{
    // Where the walls cross, both tips rest on their mean.
    for (int i = 0; i < groove.count; ++i)
    {
        // With walls at 2 and 4 the mean is 3 and both values stay; crossed at 5 and 3, both
        // become 4. The half-width is negative, so subtracting it raises the first value and
        // adding it lowers the second.
        const double a = groove.innerWall[i], b = groove.outerWall[i], w = groove.halfWidth[i];
        const double mid = (a + b) * 0.5;
        contact[i] = { std::min (a, mid) - w, std::max (b, mid) + w };
    }
}

void PlaybackChain::idle (const Groove& groove, Frames contact, StereoFrame* out) noexcept
{
    // Stage by stage over the block: each delay only keeps its history for a later return.
    const int n = groove.count;
    unevenness.passThrough (contact, n);
    for (int i = 0; i < n; ++i)
        contact[i] = toMidSide (contact[i]);
    // The tracer takes the frames before the delay overwrites them in place, in the same mid and
    // side form as when playing.
    tracer.push (contact, n);
    pickupLatencyDelay.process (contact, n);
    std::fill (out, out + n, StereoFrame {});
}

void PlaybackChain::changePickup (int n, Flags plain, double* fadeGain, Flags fadingOut) noexcept
{
    // No change asked for and none fading back in: every frame plays at full gain, as the
    // loop below would find frame by frame.
    if (n > 0 && ! pickupChangeRequested && pickupChangeCounter == pickupChangeLength)
    {
        std::fill_n (plain, n, false);
        std::fill_n (fadingOut, n, false);
        std::fill_n (fadeGain, n, static_cast<double> (pickupChangeCounter) / pickupChangeLength);
        pickupChangeFading = false;
        audioRunning = true;
        return;
    }
    auto& bank = pickupFilterBank;
    for (int i = 0; i < n; ++i)
    {
        // Taken before the request is cleared, so the frame that swaps the design still counts as
        // fading. With a length of 4 the gains run 1, 0.75, 0.5, 0.25, then 0 on one plain frame
        // where the design changes, then 0, 0.25 and so on up to 1.
        pickupChangeFading = pickupChangeRequested;
        if (pickupChangeRequested && pickupChangeCounter == 0)
        {
            // A request that returns to the type already designed still fades, but skips the
            // redesign.
            if (bank.requestedPickup != bank.designedType)
                applyPickupDesign();
            pickupChangeRequested = false;
        }
        audioRunning = true;
        plain[i] = pickupChangeFading && pickupChangeCounter == 0;
        fadingOut[i] = pickupChangeFading;
        fadeGain[i] = static_cast<double> (pickupChangeCounter) / pickupChangeLength;
        // The plain frame leaves the counter at 0; the climb starts with the next frame.
        if (plain[i])
            continue;
        if (pickupChangeFading)
            pickupChangeCounter -= pickupChangeCounter > 0 ? 1 : 0;
        else
            pickupChangeCounter += pickupChangeCounter < pickupChangeLength ? 1 : 0;
    }
}

void PlaybackChain::stylus (const Groove& groove, const Flags plain, Frames contact, Frames reference) noexcept
{
    // Stage by stage over the block; the stylus filter runs over the frames between its
    // redesigns.
    auto& filter = pickupFilterBank.stylusFilter;
    const bool noiseActive = defects.noiseActive;
    const int n = groove.count;
    if (noiseActive)
        for (int i = 0; i < n; ++i)
            contact[i] = plain[i] ? unevenness.passThrough (contact[i]) : unevenness.process (contact[i]);
    else
        unevenness.passThrough (contact, n);
    int run = 0;
    for (int i = 0; i < n; ++i)
    {
        const double r = groove.radius[i];
        // The distance is taken from the radius last designed for, not from the previous frame, so
        // a slow drift adds up until it reaches the step.
        if (! plain[i] && std::abs (r - stylusDesignRadius) >= stylusRadiusStep)
        {
            // Frames before this one must pass through the old design before the radius changes.
            filter.process (contact + run, plain + run, i - run);
            run = i;
            stylusDesignRadius = r;
            filter.radius = r;
            filter.design();
        }
    }
    // Filters the frames left since the last redesign, or the whole block if there was none.
    filter.process (contact + run, plain + run, n - run);
    for (int i = 0; i < n; ++i)
        contact[i] = toMidSide (contact[i]); // the groove as the stylus meets it, for the tracing
    // The reference is delayed by the tracer's latency to line up with the traced frames, while
    // contact stays undelayed as the tracer's input.
    std::copy_n (contact, n, reference);
    pickupLatencyDelay.process (reference, n);
}

void PlaybackChain::pickUp (const Groove& groove, const Flags plain, const Frames played, Frames traced, Frames pickup) noexcept
{
    // The tracer runs over each run of played frames at once.
    for (int i = 0; i < groove.count;)
    {
        // With 8 frames and a plain one at 3, the runs are 0 to 2 and 4 to 7. Without a plain
        // frame, find returns the block's end.
        const int end = static_cast<int> (std::find (plain + i, plain + groove.count, true) - plain);
        tracer.process (played + i, groove.radius + i, traced + i, end - i);
        i = end + 1;
    }
    MagneticPickup::process (pickupFilterBank, traced, plain, pickup, groove.count);
}

void PlaybackChain::measure (const Groove& groove, const Flags plain, const Flags fadingOut, const Frames reference, Frames pickup,
                             const Frames wear, Frames noise, PlaybackMeters* meters) noexcept
{
    auto& bank = pickupFilterBank;
    const int n = groove.count;
    // A new design settles the meters' power at the first frame played after it.
    const bool designChanged = bank.recomputeRequested[0] || bank.recomputeRequested[1];
    // A block without a played frame keeps the request, so the meters still settle in a later one.
    if (std::find (plain, plain + n, false) != plain + n)
        bank.recomputeRequested = { false, false };

    // The surface noise of the groove and the recording, in place of the groove's alone; the
    // pickup takes the recording's after the meters have read it without.
    const bool recorded = defects.noiseActive && ! pickupDelta;
    auto& recording = scratch.recording;
    for (int i = 0; i < n; ++i)
        if (! plain[i] && ! pickupDelta)
        {
            noise[i] = toMidSide (noise[i]);
            if (recorded)
            {
                recording[i] = recordedNoise.process (bank) * defects.noiseGain;
                noise[i] = noise[i] + recording[i];
            }
        }
    // In delta mode the noise is passed as null, which skips the noise measurement; distortion is
    // still measured.
    if (meters != nullptr)
        meters->measureBlock ({ reference, pickup, wear, pickupDelta ? nullptr : noise, plain, fadingOut, n, designChanged });
    if (recorded)
        for (int i = 0; i < n; ++i)
            if (! plain[i])
                pickup[i] = pickup[i] + recording[i];
}

void PlaybackChain::writeOutput (const Groove& groove, const Flags plain, const double* fadeGain, const Frames reference,
                                 const Frames traced, const Frames pickup, StereoFrame* out) noexcept
{
    const int n = groove.count;
    auto& played = scratch.played;
    // Delta mode takes the traced groove minus the delayed reference, so the difference holds only
    // while both have the same latency.
    for (int i = 0; i < n; ++i)
        if (! plain[i])
            played[i] = pickupDelta ? traced[i] - reference[i] : pickup[i];
    PlaybackOutput::equalise (pickupFilterBank, played, plain, n);
    for (int i = 0; i < n; ++i)
    {
        // A pickup change crossfades with the unplayed groove (silence in delta mode).
        const StereoFrame unplayed = pickupDelta ? StereoFrame {} : reference[i];
        // At a fade gain of 0.25 the output is a quarter pickup and three quarters unplayed
        // groove. A plain frame has no value in played, so it takes the unplayed one alone.
        out[i] = plain[i] ? unplayed : played[i] * fadeGain[i] + unplayed * (1.0 - fadeGain[i]);
    }
    output.decode (out, n, groove.excursionScale);
}
