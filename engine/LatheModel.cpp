#include "engine/LatheModel.h"

#include "engine/BiquadDesigns.h"
#include "engine/FilterDesign.h"
#include "engine/PlaybackEqualiser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The tracers' histories and the footprint's lines are sized for this speed.
constexpr double slowestRpm = 16.666666666666668;
constexpr int riaaEncodeToPlacement = 2;

// Smooths the fixed-pitch target over about a quarter of a revolution at any rate (its
// coefficients do not follow the rate); unit gain at DC.
constexpr BiquadCoefficients fixedPitchSmoothing { 0.07262854827180575, 0.1452570965436115, 0.07262854827180575,
                                                   1.0,                 0.9220126288546364, -0.21252682194185937 };

// Steady state of a section fed a constant input x; cleared when it has none (a pole at DC).
void settle (BiquadState& state, const BiquadCoefficients& c, double x) noexcept
{
    const double denominator = 1.0 - c.a1 - c.a2;
    if (denominator == 0.0)
    {
        state = {};
        return;
    }
    const double y = x * (c.b0 + c.b1 + c.b2) / denominator;
    state = { x, x, y, y };
}

void resizeLine (StereoDelayLine& line, std::uint32_t length)
{
    line.resize (length, 0.0, 0.0, 0.0, 0.0);
}

void resizeLine (DelayLine& line, std::uint32_t length)
{
    line.resize (length, 0.0, 0.0, 0.0);
}
} // namespace

LatheModel::LatheModel()
{
    pickupFilterBank.connectGenerators (crackleL, crackleR, clicksL, clicksR);
}

void LatheModel::prepare (int newSeed, double rate)
{
    sampleRate = rate;
    seed = newSeed;
    prepareSides();
    prepareCutting();
    preparePickup();

    crackleL.prepare (rate);
    crackleR.prepare (rate);
    clicksL.prepare (rate);
    clicksR.prepare (rate);
    if (unevenness.sampleRate != rate)
    {
        unevenness.sampleRate = rate;
        unevenness.prepare();
    }

    grooveFootprint.prepare (rate);
    grooveFootprint.setDiscSpeed (rpm);
    grooveBuffer.setSampleRate (rate);

    const auto footprintLength = grooveFootprint.radiusLine.getLength();
    const auto pickupLatency = static_cast<std::uint32_t> (playback.getPickupLatency());
    resizeLine (monitorDelay, pickupLatency + static_cast<std::uint32_t> (unevenness.halfWindow));
    resizeLine (inputAlignDelay, footprintLength);
    resizeLine (driveAlignDelay, footprintLength);
    resizeLine (halfWidthAlignDelay, footprintLength);
    inputStatisticsWarmup = static_cast<std::uint32_t> (std::ceil (sampleRate * inputStatisticsSeconds));

    latency = static_cast<int> (pickupLatency + footprintLength) + unevenness.halfWindow;
    seekPoints.reserve (history.maxSeekPoints (rate / 195.0));
}

void LatheModel::prepareSides()
{
    // Each side's span is moved from the rate it was set for to the new one.
    const auto rescaled = [this] (std::int64_t sample, double from) {
        return from > 0.0 ? static_cast<std::int64_t> (std::floor (static_cast<double> (sample) / from * sampleRate)) : sample;
    };
    for (auto& side : sides)
    {
        const double from = side->getSampleRate();
        side->setRange (rescaled (side->getBeginSample(), from), rescaled (side->getEndSample(), from), side->getRpm(),
                        side->getRevolutionFraction(), sampleRate);
    }
}

void LatheModel::prepareCutting()
{
    designRiaaFilter (riaaPreEmphasis, riaaEncodeToPlacement, sampleRate);
    dcHighPass.coefficients = BiquadDesign::highPass (10.0 / sampleRate, 1.0 / std::sqrt (2.0));
    history.prepare (sampleRate, rpm, revolutionFraction);
    fixedPitchSmoother.coefficients = fixedPitchSmoothing;
}

void LatheModel::preparePickup()
{
    auto& bank = pickupFilterBank;
    bank.tracerL.prepare (PlaybackState::internalFactor * sampleRate);
    bank.tracerR.prepare (PlaybackState::internalFactor * sampleRate);
    for (auto& coil : bank.coils)
        coil.rate = 2.0 * M_PI * 5.0 / sampleRate;
    for (auto* table : { &bank.noiseTableA, &bank.noiseTableB })
    {
        table->sampleRate = sampleRate;
        table->antiAlias.resizeKeepingState (4);
        designChebyshev1LowPass (table->antiAlias, 0.4 * table->rate / sampleRate);
    }
    playback.prepare (seed, sampleRate, bank);
}

int LatheModel::getLookAheadLength() const noexcept
{
    return static_cast<int> (std::ceil (revolutionFraction * 60.0 / rpm * sampleRate));
}

CoarseSet* LatheModel::selectedSet() const noexcept
{
    if (selectedSide < 0 || selectedSide >= static_cast<int> (sides.size()))
        return nullptr;
    return sides[static_cast<std::size_t> (selectedSide)].get();
}

void LatheModel::reset()
{
    const auto* set = selectedSet();
    const CutSide side = set != nullptr ? set->getCutSide() : CutSide {};

    monitorDelay.clear();
    inputAlignDelay.clear();
    driveAlignDelay.clear();
    halfWidthAlignDelay.fill (-0.5 * side.grooveWidth);

    for (auto& s : sides)
        s->restartGathering();

    riaaPreEmphasis.clearState();
    dcHighPass.clearState();
    playback.reset();
    resetPickup();
    resetUnevenness();

    grooveFootprint.restart = true;
    if (manualMode == 0)
    {
        history.lookAheadFrameDelay.clear();
        history.lookAheadDryDelay.clear();
        warmupStep = 0;
        seek (modelPosition);
    }
    else
    {
        grooveBuffer.emptyRecording();
        resetState();
    }

    settle (fixedPitchSmoother.state, fixedPitchSmoother.coefficients, side.fixedPitch);
    // After the placement, so that every reset starts a full warm-up.
    warmupCounter = 0;
    inputStatisticsCounter = 0;
}

void LatheModel::resetPickup() noexcept
{
    auto& bank = pickupFilterBank;
    bank.tracerL.clearState();
    bank.tracerR.clearState();
    for (auto* stage : { &bank.interpolator, &bank.decimator })
    {
        stage->kernel.clearState();
        stage->kernel.writeIndex = stage->historyLengths[0];
    }
    bank.eqCascade.clearState();
    bank.eqInverse.clearState();
    bank.toneCascade.clearState();
    bank.resonanceL.clearState();
    bank.resonanceR.clearState();
    bank.noiseTableA.antiAlias.clearState();
    bank.noiseTableB.antiAlias.clearState();
    bank.noiseEq.clearState();
    bank.outputFilter.clearState();
    for (auto& coil : bank.coils)
        coil.state = PickupFilterBank::coilRestState (coil.d);
    bank.recomputeRequested = { true, true };
}

void LatheModel::resetUnevenness() noexcept
{
    unevenness.delay.clear();
    unevenness.position = 0;
    settle (playback.unevennessShapingState, unevenness.shaping, unevenness.halfWindow);
}

void LatheModel::seek (std::int64_t samplePosition)
{
    auto* set = selectedSet();
    if (set == nullptr)
        return;
    seekedSide = selectedSide;
    warmupCounter = grooveFootprint.radiusLine.getLength();
    inputStatisticsCounter = 0;

    const CutSide side = set->getCutSide();
    const double spp = side.samplesPerPoint;
    if (! (spp > 0.0))
        return;

    const std::int64_t p = samplePosition - set->getBeginSample();
    const auto [first, last] = history.seekPointRange (p, spp);
    seekPoints.fetch (*set, first, last);
    history.placeAt (p, spp, seekPoints, lateralScale, verticalScale);

    const double point = std::floor (static_cast<double> (p) / spp);
    markerGapPoint = static_cast<int> (std::clamp<double> (point, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    bool gap = false;
    if (! set->tryReadMarkerGap (markerGapPoint, gap))
        markerGapPoint = -1; // the markers are being changed: the cut reads the bit again
    inMarkerGap = gap;
}

void LatheModel::resetState() noexcept
{
    warmupStep = 0;
    if (warmupCounter != 0)
        warmupCounter = grooveFootprint.radiusLine.getLength() + static_cast<std::uint32_t> (warmupBase);

    const auto* set = selectedSet();
    const CutSide side = set != nullptr ? set->getCutSide() : CutSide {};
    const double samplesPerRevolution = side.samplesPerRevolution > 0.0 ? side.samplesPerRevolution : 60.0 / rpm * sampleRate;
    history.startBlank (side.grooveWidth, side.land, samplesPerRevolution);

    manualSamplePosition = 0;
    captureRevolution = 1;
    captureRadius = manualConsumption = manualCapacitySeconds = 0.0;
}

void LatheModel::applyDiscSpeed (double discRpm)
{
    const double floored = std::max (slowestRpm, discRpm);
    pickupFilterBank.tracerL.setRpm (floored);
    pickupFilterBank.tracerR.setRpm (floored);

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

    if (discRpm != grooveBuffer.rpm)
    {
        grooveBuffer.rpm = discRpm;
        grooveBuffer.setSampleRate (grooveBuffer.sampleRate);
        grooveBuffer.emptyRecording();
    }
}
