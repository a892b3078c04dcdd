#include "engine/LatheEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr std::array<int, 6> stageFactors { 2, 4, 2, 8, 4, 2 };
constexpr int highestFactor = 8;
constexpr double minimumRate = 1000.0, maximumRate = 8 * 384000.0;
const std::array<StereoFrame, maxSubBlockFrames + 1> silence {};

void resizeTo (StereoDelayLine& line, int length)
{
    line.resize (static_cast<std::uint32_t> (std::max (length, 0)), 0.0, 0.0, 0.0, 0.0);
}
} // namespace

LatheEngine::LatheEngine (CoarseSetFactory factory)
    : model (std::make_unique<LatheModel> (disc)), makeCoarseSet (std::move (factory))
{
    disc.sides.push_back (makeCoarseSet());
    handOverFade.off = false; // heard unless another model is wanted
    stages.reserve (stageFactors.size());
    for (std::size_t i = 0; i < stageFactors.size(); ++i)
        stages.emplace_back (stageFactors[i], firLengths[i], firWindowType);
    activeStage = &stages[1];
    levelHistories.resize (1);
}

bool LatheEngine::prepare (int seed, double fs)
{
    if (! (fs >= minimumRate && fs <= maximumRate))
        return false;

    hostSampleRate = fs;
    chain.prepare (fs);
    if (const auto choice = chooseOversampling (oversamplingMode, fs))
    {
        oversamplingFactor = choice->factor;
        if (choice->stage >= 0)
            activeStage = &stages[static_cast<std::size_t> (choice->stage)];
    }
    model->prepare (seed, oversamplingFactor * fs);
    ++prepares;
    prepareCoarseInput (*model, oversamplingFactor, *activeStage, fs, chain.getFftLatency());
    reserveModelDelays();
    fitToModel();

    outputPeakWindow = static_cast<std::int32_t> (std::ceil (0.15 * fs));
    for (auto& history : levelHistories)
        history.slotLength = static_cast<std::int32_t> (3.0 * fs);
    return true;
}

int LatheEngine::getUpsamplerDelay (int factor, const OversamplingStage& stage) noexcept
{
    return factor > 1 ? static_cast<int> (stage.upsampler.getKernelLength() / 2) : 0;
}

void LatheEngine::prepareCoarseInput (LatheModel& target, int factor, const OversamplingStage& stage, double fs,
                                      int fftLatency)
{
    target.warmupBase = target.inputStatisticsDelay
        = getUpsamplerDelay (factor, stage) + static_cast<std::int64_t> (factor) * fftLatency;
    // The pre-emphasis of the coarse input settles for 0.3 s after the pre-roll.
    target.coarseInput.prepare (target.inputStatisticsDelay, static_cast<std::int64_t> (std::ceil (0.3 * factor * fs)));
}

void LatheEngine::fitToModel()
{
    const int factor = oversamplingFactor;
    modelFade.setLength (static_cast<std::uint32_t> (std::floor (factor * hostSampleRate * 0.05 + 0.5)));
    modelFade.rearm();
    handOverFade.setLength (modelFade.length);
    handOverFade.rearm();
    resizeTo (modelDryDelay, model->getLatency());
    chain.setEnginePathLatency (getEnginePathLatency());

    updateLatencyDelays();
}

void LatheEngine::reserveModelDelays()
{
    // The padding of the path (below a sample at the host rate, each for the path and the
    // look-ahead) and the model's latency, which grows with the rate, in every quality mode:
    // a hand-over to another mode resizes them without allocating.
    alignDelay.reserve (static_cast<std::uint32_t> (2 * highestFactor));
    modelDryDelay.reserve (static_cast<std::uint32_t> (2 * (model->getLatency() + 1) * highestFactor / oversamplingFactor));
}

std::unique_ptr<LatheModel> LatheEngine::makeModel()
{
    return std::make_unique<LatheModel> (disc);
}

LatheEngine::Standby LatheEngine::makeStandby (std::unique_ptr<LatheModel> fresh, int mode, double rpm)
{
    Standby standby;
    standby.model = std::move (fresh);
    standby.model->rpm = rpm;
    standby.model->revolutionFraction = 0.5;
    standby.model->seed = model->seed;
    standby.oversamplingMode = oversamplingMode;
    standby.factor = oversamplingFactor;
    standby.stage = activeStage;
    standby.hostRate = hostSampleRate;
    standby.fftLatency = chain.getFftLatency();
    standby.preparesBefore = prepares;
    if (const auto choice = chooseOversampling (mode, hostSampleRate))
    {
        standby.oversamplingMode = mode;
        standby.factor = choice->factor;
        if (choice->stage >= 0)
            standby.stage = &stages[static_cast<std::size_t> (choice->stage)];
    }
    return standby;
}

void LatheEngine::prepareStandby (Standby& standby)
{
    auto& next = *standby.model;
    next.prepareStages (next.seed, standby.modelRate());
    next.applyDiscSpeedToStages (next.rpm);
    prepareCoarseInput (next, standby.factor, *standby.stage, standby.hostRate, standby.fftLatency);
    disc.grooveBuffer.stageRate (standby.modelRate());
}

bool LatheEngine::adopt (Standby& standby)
{
    if (isStale (standby))
        return false;
    standby.model->takeRunningState (*model);
    std::swap (model, standby.model);
    model->attachToDisc();
    model->applyDiscSpeedToRecording (model->rpm);

    if (standby.oversamplingMode == oversamplingMode)
    {
        model->restart();
        updateLatencyDelays();
        fadeInNewModel (0);
        return true;
    }
    oversamplingMode = standby.oversamplingMode;
    oversamplingFactor = standby.factor;
    activeStage = standby.stage;
    // The host-rate chain plays on: its preprocessors and the side's hold-back hold the
    // programme the new model cuts, so a held-back side falls silent no longer than another.
    // Only the path at the model's rate starts from silence, cleared first so that its delays
    // take their new lengths without copying what they held.
    clearOversampledPath();
    fitToModel();
    model->restart();
    fadeInNewModel (static_cast<std::uint32_t> (getUpsamplerDelay (oversamplingFactor, *activeStage)));
    return true;
}

void LatheEngine::fadeInAfterClear() noexcept
{
    noteClearedInput();
    fadeInNewModel (clearedInputLeft);
}

void LatheEngine::noteClearedInput() noexcept
{
    // Everything before the model was cleared: the upsampler, the preprocessors and the
    // side's hold-back give silence first.
    clearedInputLeft = static_cast<std::uint32_t> (getUpsamplerDelay (oversamplingFactor, *activeStage)
                                                   + oversamplingFactor * chain.getEngineInputDelay());
}

void LatheEngine::restartCut() noexcept
{
    clearStateAroundModel();
    model->restart();
    fadeInAfterClear();
}

void LatheEngine::fadeInNewModel (std::uint32_t clearedInput) noexcept
{
    // A restarted model first plays its cleared delays: its latency and, in variable pitch,
    // the look-ahead of the dry signal it plays back, after the silence of a cleared input,
    // as much of it as a clear before left to come.
    clearedInput = std::max (clearedInput, clearedInputLeft);
    const std::uint32_t lookAhead = model->fixedPitch == 0.0 ? model->groovePitch.lookAheadLength : 0;
    handOverFade.warmUp = clearedInput + static_cast<std::uint32_t> (model->getLatency()) + lookAhead;
    handOverFade.off = true;
    handOverFade.rearm();
    handOverFade.off = false;
    modelFramesRun = 0;
}

void LatheEngine::keepModel() noexcept
{
    handOverFade.warmed = static_cast<std::uint32_t> (std::min<std::uint64_t> (handOverFade.warmUp, modelFramesRun));
    handOverFade.off = false;
}

int LatheEngine::getEnginePathLatency() const noexcept
{
    // The oversampled path is padded to a whole number of host samples.
    return (getOversampledPathLatency() + alignmentFor (getOversampledPathLatency(), oversamplingFactor)) / oversamplingFactor;
}

int LatheEngine::getOversampledPathLatency() const noexcept
{
    return model->getLatency() + (oversamplingFactor > 1 ? activeStage->getLatency() : 0);
}

void LatheEngine::processSubBlock (StereoFrameBlock& block, std::int64_t position, bool advance, bool offline) noexcept
{
    clearedInputLeft -= std::min (clearedInputLeft, static_cast<std::uint32_t> (block.count));
    const auto side = static_cast<std::size_t> (model->selectedSide);
    if (model->manualMode == 0 && advance && block.count > 0 && side < model->sides.size())
        model->coarseInput.process (*model->sides[side], block, position);

    applyGainAndWidth (block);
    StereoFrameBlock dry = block;
    modelDryDelay.process (dry.frames.data(), dry.count);

    if (skipsGroove (offline) || modelFade.isFullyOff())
    {
        // The input meters keep moving while the groove simulation is skipped. The high-pass
        // runs even when they do not: its state is the cut's when the model comes back.
        model->cutInput.highPass (block.frames.data(), block.count);
        if (model->metersLive)
            model->inputMeters.process (block.frames.data(), block.count);
        block = dry;
        modelStoodStill = true;
        return;
    }
    // A model that stood still holds the groove and look-ahead of the moment it stopped,
    // programme long gone: the cut starts afresh, as after a speed change, and fades in once
    // the look-ahead holds what plays now.
    if (std::exchange (modelStoodStill, false))
    {
        model->restart();
        fadeInNewModel (0);
    }
    model->processBlock (block.frames.data(), block.count, position, advance);
    modelFramesRun += static_cast<std::uint64_t> (block.count);
    handOverFade.mix (block.frames.data(), silence.data(), block.count);
    modelFade.mix (block.frames.data(), dry.frames.data(), block.count);
}

LatheEngine::LiftedOutput LatheEngine::liftedOutput() const noexcept
{
    if (modelFade.off || chain.bypassFade.off || model->pickupType == 0)
        return LiftedOutput::input;
    return model->pickupType == 1 ? LiftedOutput::limitedFeedback : LiftedOutput::silence;
}

void LatheEngine::applyGainAndWidth (StereoFrameBlock& block) const noexcept
{
    if (latheWidth != 1.0)
    {
        for (int i = 0; i < block.count; ++i)
        {
            const double mid = (block[i].left + block[i].right) * 0.5 * latheGain;
            const double side = (block[i].left - block[i].right) * 0.5 * latheGain * latheWidth;
            block[i] = { mid + side, mid - side };
        }
    }
    else if (latheGain != 1.0)
    {
        for (int i = 0; i < block.count; ++i)
            block[i] = { block[i].left * latheGain, block[i].right * latheGain };
    }
}

void LatheEngine::updateLatencyDelays()
{
    // The oversampled path, with the look-ahead where it is reported, is padded to a whole
    // number of host samples, so that the look-ahead reported is the one heard.
    const int factor = oversamplingFactor;
    const int preview = usesPreview() ? model->getLookAheadLength() : 0;
    const int previewPadding = alignmentFor (preview, factor);
    resizeTo (alignDelay, alignmentFor (getOversampledPathLatency(), factor) + previewPadding);
    const int own = (preview + previewPadding) / factor;
    const int told = std::max (own, getSidesLookAhead());
    chain.setPreviewLength (told);
    chain.setSideLookAheadHoldBack (told - own);
}

int LatheEngine::getSidesLookAhead() const noexcept
{
    if (! tellsSidesLookAhead() || ! (slowestSideRpm > 0.0))
        return 0;
    const int lookAhead = LatheModel::lookAheadLength (slowestSideRpm, model->revolutionFraction, model->sampleRate);
    return (lookAhead + alignmentFor (lookAhead, oversamplingFactor)) / oversamplingFactor;
}

void LatheEngine::clearState() noexcept
{
    clearStateAroundModel();
    model->reset();
    modelFramesRun = 0;
}

void LatheEngine::clearStateAroundModel() noexcept
{
    chain.clearState();
    clearOversampledPath();
    noteClearedInput();
    modelFade.rearm();
    handOverFade.off = false;
    handOverFade.rearm();
    outputPeak = {};
    outputPeakCount = 0;
    for (auto& history : levelHistories)
        history.clearAccumulators();
}

void LatheEngine::clearOversampledPath() noexcept
{
    modelDryDelay.clear();
    activeStage->clearState();
    alignDelay.clear();
}

bool LatheEngine::setProjectRange (std::int64_t beginSample, std::int64_t endSample, double rpm, double hostRate)
{
    if (model->selectedSide < 0 || model->selectedSide >= static_cast<int> (model->sides.size()))
        return false;
    const int k = oversamplingFactor;
    if (! model->sides[static_cast<std::size_t> (model->selectedSide)]->setRange (beginSample * k, endSample * k, rpm,
                                                                                  0.5, k * hostRate))
        return false;

    if (rpm != model->rpm || model->revolutionFraction != 0.5)
    {
        model->rpm = rpm;
        model->revolutionFraction = 0.5;
        model->prepare (model->seed, k * hostRate);
        ++prepares;
        model->reset();
        modelFramesRun = 0;
        updateLatencyDelays();
    }
    model->applyDiscSpeed (rpm);
    return true;
}

void LatheEngine::setSideCount (int n)
{
    const auto count = static_cast<std::size_t> (std::max (n, 1));
    disc.sides.resize (count);
    for (auto& side : disc.sides)
    {
        if (side == nullptr)
            side = makeCoarseSet();
        const double rate = side->getSampleRate();
        side->setRange (CoarseSet::rescaled (side->getBeginSample(), rate, model->sampleRate),
                        CoarseSet::rescaled (side->getEndSample(), rate, model->sampleRate), side->getRpm(),
                        side->getRevolutionFraction(), model->sampleRate);
    }

    const auto oldCount = levelHistories.size();
    levelHistories.resize (count);
    for (auto i = oldCount; i < count; ++i)
        levelHistories[i].slotLength = static_cast<std::int32_t> (3.0 * hostSampleRate);
}

std::vector<std::pair<double, double>> LatheEngine::getSectionTimes() const
{
    const double rate = oversamplingFactor * hostSampleRate;
    std::vector<std::pair<double, double>> times;
    times.reserve (disc.sides.size());
    for (const auto& side : disc.sides)
        times.emplace_back (static_cast<double> (side->getBeginSample()) / rate,
                            static_cast<double> (side->getEndSample()) / rate);
    return times;
}
