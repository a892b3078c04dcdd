/*
 * Runs the lathe simulation block by block and keeps its stages in step with the selected disc
 * side, the rate and the disc speed. processBlock lets position decide whether to stay silent,
 * restart, seek or carry on; cutGroove then turns the input into wall positions in CutFrames, and
 * playback writes its result into the same buffer. cutSide is a copy of the selected side's
 * values, refreshed on attaching, restarting and seeking. prepareStages must come before
 * attachToDisc, which uses the rate it stores. DiscHold takes the disc's locks, all or none.
 */
#include "engine/LatheModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The tracer's history and the footprint's lines are sized for this speed.
constexpr double slowestRpm = 16.666666666666668;
} // namespace

DiscHold::DiscHold (LatheModelDisc& d) noexcept : disc (d)
{
    if (! disc.grooveBuffer.tryHoldSizing())
        return;
    std::size_t count = 0;
    // Stops at the first refusal, so count is exactly the number of sides held: if the third of
    // four is busy, count is 2 and just those two are released.
    while (count < disc.sides.size() && disc.sides[count]->tryHoldInput())
        ++count;
    held = count == disc.sides.size();
    if (held)
        return;
    releaseSides (count);
    disc.grooveBuffer.releaseSizing();
}

DiscHold::~DiscHold()
{
    if (! held)
        return;
    releaseSides (disc.sides.size());
    disc.grooveBuffer.releaseSizing();
}

void DiscHold::releaseSides (std::size_t count) noexcept
{
    while (count > 0)
        disc.sides[--count]->releaseInput();
}

// ownDisc is declared ahead of the references, so it is built before sides and grooveBuffer bind
// to its members; the other constructor leaves it null.
LatheModel::LatheModel() : ownDisc (std::make_unique<LatheModelDisc>()), sides (ownDisc->sides), grooveBuffer (ownDisc->grooveBuffer)
{
    pickupFilterBank.connectGenerators (crackleL, crackleR, clicksL, clicksR);
}

LatheModel::LatheModel (LatheModelDisc& disc) : sides (disc.sides), grooveBuffer (disc.grooveBuffer)
{
    pickupFilterBank.connectGenerators (crackleL, crackleR, clicksL, clicksR);
}

void LatheModel::prepare (int newSeed, double rate)
{
    prepareStages (newSeed, rate);
    attachToDisc();
}

void LatheModel::attachToDisc()
{
    prepareSides();
    grooveBuffer.setSampleRate (sampleRate);
    readSelectedSide();
}

void LatheModel::prepareStages (int newSeed, double rate)
{
    // Zero stands for no speed applied yet, so the next applyDiscSpeedToStages goes through even
    // for the speed the stages had before.
    stagesRpm = 0.0;
    sampleRate = rate;
    seed = newSeed;
    cutInput.prepare (rate);
    inputMeters.prepare (rate);
    groovePitch.prepare (rate, rpm, revolutionFraction);
    groovePlacement.prepare (rate, groovePitch);
    cutterHead.prepare (rate);
    grooveFootprint.prepare (rate);
    grooveFootprint.setDiscSpeed (rpm);
    // Sized from the footprint's line and the look-ahead, so both of those stages must be prepared
    // for the new rate first.
    cutAlignment.prepare (grooveFootprint.getLineLength(), groovePitch.lookAheadLength);
    cutMeters.prepare (rate, rpm);
    playback.prepare (rate, seed, pickupType);
    playbackMeters.prepare (rate);
    latency = playback.latency() + static_cast<int> (grooveFootprint.getLineLength());
}

void LatheModel::takeRunningState (const LatheModel& other)
{
    selectedSide = other.selectedSide;
    // With seekedSide taken over too, the next processBlock sees a change of side only if other
    // still had one pending.
    seekedSide = other.seekedSide;
    metersLive = other.metersLive;
    position = other.position;
    cutterHead.takeHeat (other.cutterHead);
}

void LatheModel::prepareSides()
{
    for (auto& side : sides)
        side->moveToRate (sampleRate);
}

// Runs restart, then completes at once the history fill and the blank groove that restart leaves
// for the following blocks.
void LatheModel::reset()
{
    restart();
    groovePlacement.finishFill (groovePitch);
    groovePitch.finishBlankGroove();
}

void LatheModel::restart()
{
    readSelectedSide();
    const double halfWidth = -0.5 * cutSide.grooveWidth;
    cutAlignment.clearState (halfWidth);
    for (auto& side : sides)
        CoarseInput::restartWindow (*side);
    cutInput.clearState();
    playback.reset();

    groovePitch.clearState();
    grooveFootprint.restart = true;
    if (manualMode == 0)
    {
        cutAlignment.lookAheadDryDelay.clearLazily();
        beginSeek (position.modelPosition);
    }
    else
    {
        grooveBuffer.emptyRecording();
        resetState();
    }

    cutterHead.clearState();
    clearMeters();
    groovePitch.settleFixedPitch (cutSide.fixedPitch);
    // After the placement, so that every reset starts a full warm-up.
    groovePoints.warmupCounter = 0;
    coarseInput.restart();
}

void LatheModel::clearMeters() noexcept
{
    inputMeters.clearState();
    cutMeters.clearState (-0.5 * cutSide.grooveWidth);
    playbackMeters.clearState();
}

void LatheModel::seek (std::int64_t samplePosition)
{
    beginSeek (samplePosition);
    groovePlacement.finishFill (groovePitch);
}

void LatheModel::beginSeek (std::int64_t samplePosition)
{
    if (selectedSide < 0 || selectedSide >= static_cast<int> (sides.size()))
        return;
    const auto& side = *sides[static_cast<std::size_t> (selectedSide)];
    seekedSide = selectedSide;
    readSelectedSide();
    coarseInput.restart();
    groovePoints.warmupCounter = grooveFootprint.getLineLength();

    const double spp = cutSide.samplesPerPoint;
    // Written as a negation so that NaN, like zero or a negative value, ends here before p is
    // divided by it.
    if (! (spp > 0.0))
    {
        groovePitch.markerGapPoint = -1;
        return;
    }
    const std::int64_t p = samplePosition - side.getBeginSample();
    groovePlacement.placeAt (groovePitch, p, side, spp);

    // floor keeps places before the side's begin apart from its first point: with spp 4, p = -1
    // gives point -1, where truncation would give 0.
    const auto point = static_cast<std::int64_t> (std::floor (static_cast<double> (p) / spp));
    groovePitch.markerGapPoint = point;
    bool gap = false;
    // The reader takes an int, so the 64-bit point is clamped instead of wrapping round to an
    // unrelated bit; markerGapPoint keeps the full value.
    const auto bit = std::clamp<std::int64_t> (point, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (! side.tryReadMarkerGap (static_cast<int> (bit), gap))
        groovePitch.markerGapPoint = -1; // the markers are being changed: the cut reads the bit again
    groovePitch.inMarkerGap = gap;
}

void LatheModel::resetState()
{
    if (groovePoints.warmupCounter != 0)
        groovePoints.warmupCounter = grooveFootprint.getLineLength() + static_cast<std::uint32_t> (warmupBase);
    cutAlignment.lookAheadDryDelay.clearLazily();
    // A side without a positive revolution length falls back on the model's own speed: at 33 1/3
    // rpm and 44100 Hz that is 1.8 s, or 79380 samples.
    const double samplesPerRevolution = cutSide.samplesPerRevolution > 0.0 ? cutSide.samplesPerRevolution
                                                                           : 60.0 / rpm * sampleRate;
    groovePitch.startBlankGroove (cutSide.grooveWidth, cutSide.land, samplesPerRevolution);
    groovePlacement.clearLand();
    position.clearManual();
}

void LatheModel::setPickupType (int type)
{
    pickupType = type;
    playback.setPickupType (type, sampleRate);
}

void LatheModel::resetCircuitBreaker()
{
    cutterHead.resetBreaker();
    // The user's click while audio runs: the groove history is laid over the next blocks.
    restart();
}

void LatheModel::processBlock (StereoFrame* frames, int n, std::int64_t samplePosition, bool playing)
{
    n = std::clamp (n, 0, maxModelBlockFrames);
    if (selectedSide < 0 || selectedSide >= static_cast<int> (sides.size()))
        return;
    switch (position.start (samplePosition, playing, manualMode != 0, selectedSide != seekedSide))
    {
        case CutPosition::Start::silent:
            // Silence is written before the meters run, so they follow the silent output instead
            // of the host's input.
            std::fill_n (frames, n, StereoFrame {});
            if (metersLive)
                inputMeters.process (frames, n);
            return;
        case CutPosition::Start::reset:
            restart();
            break;
        case CutPosition::Start::seek:
            beginSeek (samplePosition);
            break;
        case CutPosition::Start::run:
            break;
    }

    CutFrames cut;
    cutGroove (frames, n, samplePosition, playing, cut);
    const PlaybackChain::Groove groove { cut.inner, cut.outer, cut.halfWidth, cut.radius, cut.dryForPlayback, n,
                                         cutterHead.isCutterLifted(), cutInput.excursionScale };
    playback.process (groove, frames, metersLive ? &playbackMeters : nullptr);
    position.advance (samplePosition, n, manualMode != 0, groovePitch.grooveRadius, cutSide, sampleRate);
}

void LatheModel::cutGroove (StereoFrame* frames, int n, std::int64_t samplePosition, bool playing, CutFrames& cut)
{
    const bool manual = manualMode != 0;
    // The playback needs the original input, and frames serves as both the input stage's buffer
    // and the final output, so a copy is kept before anything can write to it.
    std::copy_n (frames, n, cut.dry);

    StereoFrame* input = frames;
    cutInput.process (input, cut.drive, n);
    if (metersLive)
        inputMeters.process (input, n);

    const CoarseSet& side = *sides[static_cast<std::size_t> (selectedSide)];
    groovePlacement.continueFill (groovePitch, n);
    groovePitch.process (cut.drive, cut.halfWidth, cut.radius, n, { side, cutSide, manual, samplePosition, fixedPitch });
    // The head comes before the walls because they take its processed drive and its lifted state
    // for this same block.
    cutterHead.process (cut.drive, n);
    if (metersLive)
        cutMeters.followWidth (cut.drive, cut.halfWidth, n);
    grooveWalls.process (cut.drive, cut.halfWidth, cut.radius, cut.inner, cut.outer, n,
                         { manual, manualRadius, cutterHead.isCutterLifted() });
    cutAlignment.process (cut.dry, cut.dryForPlayback, cut.drive, cut.halfWidth, n, fixedPitch == 0.0);
    if (metersLive)
        cutMeters.measureDistortion (cut.drive, cut.inner, cut.outer, cut.halfWidth, n, cutInput.excursionScale);
    if ((manual || playing) && recordsGroove)
        recordGroovePoints (cut, n, samplePosition);
    // Clamped only after recording, so the recorder gets the radius as cut while the playback gets
    // the limited one.
    clampRadiusForPlayback (cut, n);
}

void LatheModel::recordGroovePoints (const CutFrames& cut, int n, std::int64_t samplePosition)
{
    const bool manual = manualMode != 0;
    const std::uint32_t lookAhead = fixedPitch == 0.0 ? groovePitch.lookAheadLength : 0;
    // With variable pitch the cut lags its input by the look-ahead, so the block's first frame
    // belongs that many samples earlier; a fixed pitch has no such shift, and manual mode counts
    // its own position.
    const std::int64_t first = manual ? position.manualSamplePosition : samplePosition - lookAhead;
    const auto warmup = static_cast<std::uint32_t> (warmupBase) + grooveFootprint.getLineLength() + lookAhead;
    groovePoints.process (grooveBuffer, { cut.radius, cut.inner, cut.outer, cut.drive, n },
                          { manual, first, warmup, cutSide.innerRadius, cutterHead.isCutterLifted() });
}

void LatheModel::clampRadiusForPlayback (CutFrames& cut, int n) const noexcept
{
    for (int i = 0; i < n; ++i)
        cut.radius[i] = manualMode != 0 ? manualRadius : std::max (cut.radius[i], cutSide.innerRadius);
}

void LatheModel::readSelectedSide()
{
    if (selectedSide >= 0 && selectedSide < static_cast<int> (sides.size()))
        cutSide = sides[static_cast<std::size_t> (selectedSide)]->getCutSide();
}

int LatheModel::lookAheadLength (double discRpm, double fraction, double rate) noexcept
{
    // Rounds up so that the look-ahead does not fall short of the fraction: half a turn at 78 rpm
    // and 44100 Hz is 16961.54 samples, giving 16962.
    return static_cast<int> (std::ceil (fraction * 60.0 / discRpm * rate));
}

void LatheModel::applyDiscSpeed (double discRpm)
{
    applyDiscSpeedToStages (discRpm);
    applyDiscSpeedToRecording (discRpm);
}

void LatheModel::applyDiscSpeedToRecording (double discRpm)
{
    if (discRpm != grooveBuffer.rpm)
    {
        grooveBuffer.rpm = discRpm;
        // The rate itself stays the same; setting it again after rpm lets the buffer take up the
        // new speed before it is emptied.
        grooveBuffer.setSampleRate (grooveBuffer.sampleRate);
        grooveBuffer.emptyRecording();
    }
}

void LatheModel::applyDiscSpeedToStages (double discRpm)
{
    // The speed the stages hold already is not applied again: a model handed over was given
    // its speed where it was prepared, and the pickup bank's design is a good part of a block.
    if (discRpm == stagesRpm)
        return;
    stagesRpm = discRpm;
    // Only the tracer gets the floored speed here: 10 rpm reaches it as 16 2/3, while the
    // generators and the pickup design receive 10.
    const double floored = std::max (slowestRpm, discRpm);
    pickupFilterBank.tracer.setRpm (floored);

    if (discRpm != unevenness.rpm)
    {
        unevenness.rpm = discRpm;
        unevenness.prepare();
    }

    crackleL.rpm = crackleR.rpm = discRpm;
    clicksL.rpm = clicksR.rpm = discRpm;
    pickupFilterBank.rpm = discRpm;
    pickupFilterBank.design();

    grooveFootprint.setDiscSpeed (discRpm);
}
