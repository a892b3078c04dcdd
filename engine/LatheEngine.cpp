#include "engine/LatheEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

    dropTail();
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

void LatheEngine::processSubBlock (StereoFrameBlock& block, std::int64_t position, bool advance, bool offline,
                                   StereoFrameBlock* tailBlock, std::int64_t tailPosition) noexcept
{
    clearedInputLeft -= std::min (clearedInputLeft, static_cast<std::uint32_t> (block.count));
    // While a tail plays out, the frames before the boundary are the side left's programme.
    if (model->manualMode == 0 && advance && block.count > 0)
        feedCoarseInput (*model, block, position, hasTail() ? tail.boundary : std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max());

    applySideGain (block, position);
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
        dropTail();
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
    if (tailBlock != nullptr && hasTail())
        mixTail (block, *tailBlock, tailPosition, advance);
    handOverFade.mix (block.frames.data(), silence.data(), block.count);
    modelFade.mix (block.frames.data(), dry.frames.data(), block.count);
}

void LatheEngine::feedCoarseInput (LatheModel& target, const StereoFrameBlock& block, std::int64_t position,
                                   std::int64_t from, std::int64_t to)
{
    const auto side = static_cast<std::size_t> (target.selectedSide);
    if (side >= target.sides.size())
        return;
    // Compared before subtracting: the bounds may be the type's limits.
    const int first = from <= position ? 0 : static_cast<int> (std::min<std::int64_t> (from - position, block.count));
    const int end = to >= position + block.count ? block.count : static_cast<int> (std::max<std::int64_t> (to - position, 0));
    if (first == 0 && end == block.count)
    {
        target.coarseInput.process (*target.sides[side], block, position);
        return;
    }
    if (end <= first)
        return;
    StereoFrameBlock part;
    std::copy (block.frames.begin() + first, block.frames.begin() + end, part.frames.begin());
    part.count = end - first;
    target.coarseInput.process (*target.sides[side], part, position + first);
}

void LatheEngine::mixTail (StereoFrameBlock& block, StereoFrameBlock& tailBlock, std::int64_t position, bool advance) noexcept
{
    auto& tailModel = *tail.model;
    if (tailModel.manualMode == 0 && advance && tailBlock.count > 0)
        feedCoarseInput (tailModel, tailBlock, position, std::numeric_limits<std::int64_t>::min(), tail.boundary);
    applyGainAndWidth (tailBlock.frames.data(), tailBlock.count, tail.latheGain, tail.latheWidth);
    tailModel.processBlock (tailBlock.frames.data(), tailBlock.count, position, advance);
    tail.fade.mix (block.frames.data(), tailBlock.frames.data(), block.count);
}

bool LatheEngine::canPlayTailOut (bool offline) const noexcept
{
    return model->manualMode == 0 && ! skipsGroove (offline) && ! modelFade.off && ! modelFade.isFullyOff();
}

void LatheEngine::beginSideTail (std::int64_t boundary)
{
    dropTail();
    auto fresh = makeModel();
    fresh->rpm = model->rpm;
    fresh->revolutionFraction = model->revolutionFraction;
    fresh->pickupType = model->pickupType;
    fresh->prepare (model->seed, model->sampleRate);
    prepareCoarseInput (*fresh, oversamplingFactor, *activeStage, hostSampleRate, chain.getFftLatency());
    fresh->takeRunningState (*model);
    ++prepares; // a standby made for the model replaced no longer fits
    holdTail (std::move (fresh), boundary, boundary);
}

bool LatheEngine::beginSideTailAhead (std::int64_t boundary, std::int64_t from, Standby& ready, int enteredSide) noexcept
{
    if (isStale (ready) || ready.factor != oversamplingFactor || hasTail() || spentTail != nullptr || from > boundary)
        return false;
    ready.model->takeRunningState (*model);
    ready.model->selectedSide = enteredSide;
    holdTail (std::move (ready.model), boundary, from);
    // As a hand-over does at the same rate: the recording ring was staged for it.
    model->attachToDisc();
    model->applyDiscSpeedToRecording (model->rpm);
    model->restart();
    modelFramesRun = 0;
    modelStoodStill = false;
    return true;
}

void LatheEngine::cancelSideTailAhead() noexcept
{
    if (! hasTail())
        return;
    std::swap (model, tail.model);
    std::swap (activeStage->upsampler, activeStage->tailUpsampler);
    model->recordsGroove = true;
    enteredFrom = std::numeric_limits<std::int64_t>::min();
    dropTail();
}

void LatheEngine::holdTail (std::unique_ptr<LatheModel> fresh, std::int64_t boundary, std::int64_t from) noexcept
{
    tail.model = std::exchange (model, std::move (fresh));
    tail.model->recordsGroove = false;
    tail.model->metersLive = false;
    tail.latheGain = latheGain;
    tail.latheWidth = latheWidth;
    tail.holdBack = chain.getSideLookAheadHoldBack();
    tail.boundary = oversamplingFactor * boundary;
    // The tail goes on from the input it was given; the new model starts afresh.
    std::swap (activeStage->upsampler, activeStage->tailUpsampler);
    activeStage->upsampler.clearState();

    // Heard until the entered side's first frame leaves it, the crossfade centred there.
    const auto fadeLength = static_cast<std::uint32_t> (std::max (1.0, std::floor (oversamplingFactor * hostSampleRate * tailCrossfadeSeconds)));
    tail.fade.setLength (fadeLength);
    tail.fade.off = false;
    tail.fade.position = 0;
    tail.fade.warmed = 0;
    const std::int64_t ahead = std::int64_t { oversamplingFactor } * (boundary - from);
    tail.fade.warmUp = static_cast<std::uint32_t> (std::max<std::int64_t> (0, ahead + modelOutputDelay (*tail.model, tail.holdBack) - fadeLength / 2));
}

void LatheEngine::startEnteredSide()
{
    model->reset();
    modelFramesRun = 0;
    modelStoodStill = false;

    // The input the model would have had over the last stretch before the boundary, from the
    // hold-back's own history: its filters and placement have settled when it is heard.
    const int holdBack = chain.getSideLookAheadHoldBack();
    const auto room = static_cast<int> (HostRateChain::getPreviewCapacity (hostSampleRate)) - 1;
    const int frames = std::clamp (static_cast<int> (std::ceil (runAheadSeconds * hostSampleRate)), 0, room - holdBack);
    const int factor = oversamplingFactor;
    const int upsamplerHalf = factor > 1 ? static_cast<int> (activeStage->upsampler.getKernelLength() / 2) : 0;
    const std::int64_t boundary = tail.boundary / factor;
    std::int64_t q = factor * (boundary - frames - chain.getFftLatency() - holdBack) - upsamplerHalf;

    model->recordsGroove = false;
    std::array<StereoFrame, maxSubBlockFrames> x;
    std::array<StereoFrame, maxSubBlockFrames * highestFactor> oversampled;
    for (int done = 0; done < frames; done += maxSubBlockFrames)
    {
        const int c = std::min (maxSubBlockFrames, frames - done);
        chain.readHeldBack (x.data(), c, holdBack + frames - done - c);
        if (factor > 1)
            activeStage->upsampler.process (x.data(), oversampled.data(), c);
        else
            std::copy_n (x.data(), c, oversampled.data());
        for (int k = 0; k < factor; ++k)
        {
            StereoFrameBlock block;
            std::copy_n (oversampled.data() + k * c, c, block.frames.begin());
            block.count = c;
            applySideGain (block, q);
            model->processBlock (block.frames.data(), c, q, true);
            q += c;
        }
    }
    model->recordsGroove = true;
}

std::int64_t LatheEngine::readTailInput (StereoFrame* x, int count, std::int64_t hostPosition) const noexcept
{
    chain.readHeldBack (x, count, tail.holdBack);
    return hostPosition - chain.getFftLatency() - tail.holdBack;
}

std::int64_t LatheEngine::modelOutputDelay (const LatheModel& target, int holdBack) const noexcept
{
    const int factor = oversamplingFactor;
    const std::int64_t upsamplerHalf = factor > 1 ? activeStage->upsampler.getKernelLength() / 2 : 0;
    const std::int64_t lookAhead = target.fixedPitch == 0.0 ? target.getLookAheadLength() : 0;
    return std::int64_t { factor } * (chain.getFftLatency() + holdBack) + upsamplerHalf + target.getLatency() + lookAhead;
}

void LatheEngine::endTailIfHeardNoMore() noexcept
{
    if (hasTail() && tail.fade.isFullyOn())
        dropTail();
}

void LatheEngine::dropTail() noexcept
{
    if (! hasTail())
        return;
    // Two tails are never begun without the first freed in between; a spent one left is freed.
    spentTail = std::move (tail.model);
}

LatheEngine::LiftedOutput LatheEngine::liftedOutput() const noexcept
{
    if (modelFade.off || chain.bypassFade.off || model->pickupType == 0)
        return LiftedOutput::input;
    return model->pickupType == 1 ? LiftedOutput::limitedFeedback : LiftedOutput::silence;
}

void LatheEngine::holdSideGain (std::int64_t boundary) noexcept
{
    leftGain = latheGain;
    leftWidth = latheWidth;
    enteredFrom = oversamplingFactor * boundary;
}

void LatheEngine::applySideGain (StereoFrameBlock& block, std::int64_t position) const noexcept
{
    const int split = position >= enteredFrom ? 0 : static_cast<int> (std::min<std::int64_t> (enteredFrom - position, block.count));
    applyGainAndWidth (block.frames.data(), split, leftGain, leftWidth);
    applyGainAndWidth (block.frames.data() + split, block.count - split, latheGain, latheWidth);
}

void LatheEngine::applyGainAndWidth (StereoFrame* frames, int count, double gain, double width) noexcept
{
    if (width != 1.0)
    {
        for (int i = 0; i < count; ++i)
        {
            const double mid = (frames[i].left + frames[i].right) * 0.5 * gain;
            const double side = (frames[i].left - frames[i].right) * 0.5 * gain * width;
            frames[i] = { mid + side, mid - side };
        }
    }
    else if (gain != 1.0)
    {
        for (int i = 0; i < count; ++i)
            frames[i] = { frames[i].left * gain, frames[i].right * gain };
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
    enteredFrom = std::numeric_limits<std::int64_t>::min();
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
    dropTail();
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
