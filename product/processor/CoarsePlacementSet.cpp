/*
 * Keeps the input of one disc side and turns it into published models of where its groove lies.
 * Records, span and settings change under inputMutex; each change of span or settings is then
 * shared through placement, which readers load without that mutex. Changes raise input.changed,
 * and updateCoarsePlacement answers by copying the input, computing into a model slot nobody reads
 * and publishing its index under publishMutex. Readers take the newest model by reference, or have
 * points filled from it, with a synthetic groove until one exists.
 */
#include "product/processor/CoarsePlacementSet.h"

#include <cmath>
#include <optional>
#include <thread>

#include "engine/dsp/PlaybackEqualiser.h"
#include "product/processor/CoarsePlacementComputation.h"

namespace
{
// Highest rate of the positions: the engine's oversampled rate at 384 kHz.
constexpr double maximumSampleRate = 8 * 384000.0;
constexpr double minimumRpm = 1.0, maximumRpm = 1000.0;
constexpr int riaaEncodeToPlacement = 2;

bool isValidRpm (double rpm)
{
    return std::isfinite (rpm) && rpm >= minimumRpm && rpm <= maximumRpm;
}

// Points of a span: none for an empty or reversed span, at most the longest side.
int pointCountFor (std::int64_t begin, std::int64_t end, double rate)
{
    if (rate <= 0.0 || end <= begin)
        return 0;
    // A started point counts as a whole one, so a span worth 10.2 points gives 11. The limit is
    // applied before the cast, as a very long span would not fit an int.
    const double n = std::ceil (((double) end - (double) begin) / rate * discmodel::pointsPerSecond);
    return (int) std::min (n, (double) CoarsePlacementSet::maximumPointCount);
}
// The input mutex, tried first: the audio thread, holding it across a hand-over, takes it
// again at once; any other thread waits for it.
class TriedFirstLock
{
public:
    explicit TriedFirstLock (juce::CriticalSection& mutex) : tried (mutex)
    {
        // The second lock is taken when the try failed, so the mutex is entered once and left once
        // on either path.
        if (! tried.isLocked())
            waited.emplace (mutex);
    }

private:
    juce::ScopedTryLock tried;
    std::optional<juce::ScopedLock> waited;
};
} // namespace

// Each slot gets an empty model at once, because updateCoarsePlacement looks at a slot's reference
// count before anything was computed into it.
CoarsePlacementSet::CoarsePlacementSet()
{
    for (auto& model : models)
        model = new CoarsePlacementModel();
    // Room for a point at the highest rate: a new rate at a hand-over neither allocates nor
    // fills; the gathering reads only the frames it has written.
    pointWindow.frames.resize ((std::size_t) std::ceil (maximumSampleRate / discmodel::pointsPerSecond) + 1);
}

double CoarsePlacementSet::getRpm() const noexcept
{
    return placement.load().settings.rpm;
}

// Call it with inputMutex held after changing any of these fields. Until then, lock-free readers
// and the early returns of setRange and setDiscParameters go by the old values.
void CoarsePlacementSet::sharePlacement() noexcept
{
    placement.store ({ settings, beginSample, endSample, sampleRate, revolutionFraction, samplesPerRevolution,
                       samplesPerPoint });
}

bool CoarsePlacementSet::setRange (std::int64_t begin, std::int64_t end, double rpm, double fraction, double rate)
{
    // A rate of 0 is accepted and gives a side without points; moveToRate can supply the rate
    // later.
    if (! std::isfinite (rate) || rate < 0.0 || rate > maximumSampleRate || ! isValidRpm (rpm)
        || ! std::isfinite (fraction))
        return false;

    // A side switch applies the span its side has already without taking the input mutex.
    const auto current = placement.load();
    if (begin == current.beginSample && end == current.endSample && rpm == current.settings.rpm
        && rate == current.sampleRate && fraction == current.revolutionFraction)
        return true;

    const TriedFirstLock lock (inputMutex);
    // A new start, speed or rate shifts where points begin or how they are measured, so the point
    // being gathered is abandoned. The stored records are cleared just when the point count
    // changes as well.
    if (begin != beginSample || rpm != settings.rpm || rate != sampleRate)
    {
        if (rate != sampleRate && rate > 0.0)
            designRiaaFilter (riaaPreEmphasis, riaaEncodeToPlacement, rate);
        beginSample = begin;
        endSample = end;
        settings.rpm = rpm;
        sampleRate = rate;
        samplesPerRevolution = 60.0 / rpm * rate;
        samplesPerPoint = rate / discmodel::pointsPerSecond;
        const int n = pointCountFor (begin, end, rate);
        if (n != input.pointCount())
        {
            input.reset (n);
            // reset cleared the gap bits, and setMarkerGap clamps to the point count, so the gaps
            // are laid down after it.
            applyMarkerGaps();
        }
        restartPointWindow();
        input.changed.exchange (true);
    }
    else if (end != endSample)
    {
        // Moving the end alone keeps the records of the points that remain. Added points arrive
        // without gap bits, hence the second pass over the markers.
        input.resize (pointCountFor (begin, end, rate));
        applyMarkerGaps();
        endSample = end;
        input.changed.exchange (true);
    }

    if (fraction != revolutionFraction)
    {
        revolutionFraction = fraction;
        input.changed.exchange (true);
    }
    sharePlacement();
    return true;
}

// Re-expresses the same stretch of time at another rate. Points are fixed lengths of time, so the
// records and marker gaps stay valid and the input is not resized; what changes is the samples per
// point and per revolution. At 60 rpm a revolution goes from 48000 samples at 48 kHz to 96000 at
// 96 kHz.
void CoarsePlacementSet::moveToRate (double rate)
{
    if (! std::isfinite (rate) || rate <= 0.0 || rate > maximumSampleRate)
        return;
    const TriedFirstLock lock (inputMutex);
    if (rate == sampleRate)
        return;
    if (! (sampleRate > 0.0))
    {
        // setRange locks inputMutex again; a juce::CriticalSection allows that on the thread that
        // already holds it.
        setRange (beginSample, endSample, settings.rpm, revolutionFraction, rate); // no span to move yet
        return;
    }
    beginSample = rescaled (beginSample, sampleRate, rate);
    endSample = rescaled (endSample, sampleRate, rate);
    designRiaaFilter (riaaPreEmphasis, riaaEncodeToPlacement, rate);
    sampleRate = rate;
    samplesPerRevolution = 60.0 / settings.rpm * rate;
    samplesPerPoint = rate / discmodel::pointsPerSecond;
    restartPointWindow();
    input.changed.exchange (true);
    sharePlacement();
}

// Call it after samplesPerPoint is set, since the window's end comes from it: 2.5 samples per
// point put the end at 3.
void CoarsePlacementSet::restartPointWindow() noexcept
{
    pointWindow.start = 0;
    pointWindow.end = (std::int64_t) std::ceil (samplesPerPoint);
    pointWindow.fillCount = 0;
}

// Without force, equal markers change nothing. setDiscParameters forces it with the same markers
// when the gap length has changed and the bits must be worked out anew.
void CoarsePlacementSet::setMarkers (const MarkerSet& newMarkers, bool force)
{
    const juce::ScopedLock lock (inputMutex);
    if (newMarkers == markers && ! force)
        return;
    markers = newMarkers;
    applyMarkerGaps();
    input.changed.exchange (true);
}

// Clears every bit first, so a marker that moved leaves no gap behind. A marker at 10 s with a gap
// of 2 s covers the points from the one holding 10 s to the one holding 12 s, both included;
// overlapping gaps merge. The caller holds inputMutex and has set the point count.
void CoarsePlacementSet::applyMarkerGaps()
{
    input.clearMarkerGaps();
    for (const double t : markers)
        input.setMarkerGap (std::floor (t * discmodel::pointsPerSecond),
                            std::floor ((t + settings.markerGapSeconds) * discmodel::pointsPerSecond));
}

// Returns true when the side has the settings, whether they were stored now or were there before.
// False means a value was refused or, with Wait::no, that the mutex was busy; in both cases
// nothing was changed.
bool CoarsePlacementSet::setDiscParameters (double outerRadius, double innerRadius, double rpm, double grooveWidth,
                                            double land, double fixedPitch, double lateralGain, double verticalGain,
                                            double excursionScale, double lateralWeight, double verticalWeight,
                                            Wait wait)
{
    for (const double v : { outerRadius, innerRadius, grooveWidth, land, fixedPitch, lateralGain, verticalGain,
                            excursionScale, lateralWeight, verticalWeight })
        if (! std::isfinite (v))
            return false;
    if (! isValidRpm (rpm))
        return false;

    // Starts from the settings passed in, so fields not named here, rpm among them, keep their
    // values. The speed is compared separately below and stored by setRange.
    const auto withParameters = [=] (CoarsePlacementSettings next) {
        next.outerRadius = outerRadius;
        next.innerRadius = innerRadius;
        next.grooveWidth = grooveWidth;
        next.land = land;
        next.fixedPitch = fixedPitch;
        next.lateralGain = lateralGain;
        next.verticalGain = verticalGain;
        next.excursionScale = excursionScale;
        next.lateralWeight = lateralWeight;
        next.verticalWeight = verticalWeight;
        next.minimumWidth = 5.4999999999999995e-05;
        next.markerGapPitch = 5e-4;
        next.markerGapSeconds = 2.0;
        next.lookAheadFraction = 0.5;
        next.parametersSet = true;
        return next;
    };
    // A side switch applies the settings its side has already without taking the input mutex.
    if (const auto current = placement.load().settings; rpm == current.rpm && withParameters (current) == current)
        return true;

    // Under the input mutex.
    const auto store = [&] {
        // The speed goes first, through setRange, because it also changes the samples per
        // revolution and restarts the point window. next is built afterwards and so carries the
        // new rpm.
        if (rpm != settings.rpm)
            setRange (beginSample, endSample, rpm, 0.5, sampleRate);

        const CoarsePlacementSettings next = withParameters (settings);
        if (next == settings)
            return true;

        // Compared before settings is overwritten, but acted on after it: applyMarkerGaps reads
        // the gap length from settings.
        const bool gapLengthChanged = settings.markerGapSeconds != next.markerGapSeconds;
        settings = next;
        if (gapLengthChanged)
            setMarkers (markers, true);
        input.changed.exchange (true);
        sharePlacement();
        return true;
    };
    if (wait == Wait::no)
    {
        // For callers that must not block: a busy mutex gives false, and the call can be repeated
        // later.
        const juce::ScopedTryLock lock (inputMutex);
        return lock.isLocked() && store();
    }
    const juce::ScopedLock lock (inputMutex);
    return store();
}

// Waits for the mutex, unlike storeRecord, so the record is not dropped when another thread is
// holding the input.
void CoarsePlacementSet::storePoint (int point, const AudioSlotRecord& record)
{
    const juce::ScopedLock lock (inputMutex);
    input.store (point, record);
}

void CoarsePlacementSet::storeRecord (int point, const PointRecord& record)
{
    // The audio thread never waits: a point completed while the refresh thread copies
    // the input is left for the next pass over it.
    const juce::ScopedTryLock lock (inputMutex);
    if (! lock.isLocked())
        return;
    AudioSlotRecord slot;
    slot.values = record;
    input.store (point, slot);
}

juce::MemoryBlock CoarsePlacementSet::copyInput() const
{
    const juce::ScopedLock lock (inputMutex);
    return input.toBlock();
}

// False means the block held a non-finite value and the input is unchanged. A block that is
// accepted raises the changed flag, so a new model follows.
bool CoarsePlacementSet::loadInput (const juce::MemoryBlock& block)
{
    const juce::ScopedLock lock (inputMutex);
    return input.loadBlock (block);
}

void CoarsePlacementSet::clearInput()
{
    const juce::ScopedLock lock (inputMutex);
    input.clearRecords();
}

void CoarsePlacementSet::clearTouchedPoints()
{
    // Read without the mutex, so a call with no newly played point since the last clearing returns
    // without waiting or asking for a new model.
    if (! input.touchedChanged.load())
        return;
    const juce::ScopedLock lock (inputMutex);
    input.clearTouched();
}

// Input and settings are copied under one lock, so a computation never pairs the records of one
// state with the settings of another.
void CoarsePlacementSet::copyInputTo (AudioSlots& destination, CoarsePlacementSettings& settingsCopy) const
{
    const juce::ScopedLock lock (inputMutex);
    destination = input;
    settingsCopy = settings;
}

// Call it with publishMutex held. With three slots, one is left whatever the other two are: reader
// at 0 and newest at 1 gives 2, both at 2 gives 0, reader at 1 and newest at 0 gives 2.
int CoarsePlacementSet::chooseTargetSlot() const noexcept
{
    // Neither the slot the reader took last nor the newest one.
    if (readerSlot == 0)
        return lastWritten == 1 ? 2 : 1;
    if (lastWritten != 0)
        return 0;
    return readerSlot == 1 ? 2 : 1;
}

// Run it from one thread at a time: computeInput and the chosen slot are used outside the locks.
void CoarsePlacementSet::updateCoarsePlacement()
{
    // The order matters. While offline the flag is not consumed, so the change is still pending
    // afterwards. It is lowered before the input is copied, so a point stored during the
    // computation raises it again and gets another pass.
    if (offline.load() || ! input.changed.exchange (false))
        return;

    CoarsePlacementSettings computeSettings;
    copyInputTo (computeInput, computeSettings);
    // A side without points publishes nothing, and the model published before stays the newest.
    if (computeInput.pointCount() == 0)
        return;

    int target;
    CoarsePlacementModel* model;
    {
        // Held while a slot is picked, not while it is computed, so readers do not wait for the
        // computation. The slot is not the newest, which is the one readPoints and takeLatestModel
        // use.
        const juce::ScopedLock lock (publishMutex);
        target = chooseTargetSlot();
        // A model someone still holds (the editor, the microscope) is never rewritten.
        if (models[target]->getReferenceCount() > 1)
            models[target] = new CoarsePlacementModel();
        model = models[target].get();
    }

    computeCoarsePlacement (computeSettings, *model, computeInput);

    // The index moves once the model is complete; up to here readers get the previous one.
    const juce::ScopedLock lock (publishMutex);
    lastWritten = target;
}

// The returned pointer raises the model's reference count, which makes updateCoarsePlacement put a
// fresh model in the slot instead of writing over this one. The result is null before the first
// model is published.
CoarsePlacementModel::Ptr CoarsePlacementSet::takeLatestModel()
{
    const juce::ScopedLock lock (publishMutex);
    readerSlot = lastWritten;
    return lastWritten >= 0 ? models[lastWritten] : nullptr;
}

// Fills out to the size it already has, starting at firstPoint, which may lie before the side's
// start or beyond its end.
void CoarsePlacementSet::readPoints (std::int64_t firstPoint, std::vector<CoarsePoint>& out) const
{
    const auto current = getSettings();
    // The mutex's other holders only pick or publish a slot: the audio thread, which reads
    // here when it seeks, tries again rather than sleep.
    while (! publishMutex.tryEnter())
        std::this_thread::yield();
    if (lastWritten >= 0)
        fillFromModel (current, *models[lastWritten], firstPoint, out);
    else
        fillSynthetic (current, firstPoint, out);
    // The mutex was entered by hand, so each path from the loop above has to reach this line.
    publishMutex.exit();
}

void CoarsePlacementSet::fillFromModel (const CoarsePlacementSettings& s, const CoarsePlacementModel& m,
                                        std::int64_t firstPoint, std::vector<CoarsePoint>& out)
{
    const double pitch = s.grooveWidth + s.land;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const auto p = firstPoint + (std::int64_t) i;
        if (p >= 0 && p < m.count)
        {
            out[i] = m.points[(std::size_t) p];
            continue;
        }
        CoarsePoint point;
        point.radius = s.outerRadius;
        point.halfWidth = -s.grooveWidth / 2.0;
        if (m.count > 0 && p < 0)
        {
            // Before the start the groove is continued outward by one pitch per revolution: with a
            // groove of 60 µm and a land of 20 µm, half a revolution earlier lies 40 µm further
            // out. The model's own rpm is used, as its points were counted at that speed.
            point.radius = s.outerRadius + pitch * ((double) -p / exactPointsPerRevolution (m.rpm));
        }
        else if (m.count > 0)
        {
            // Beyond the end the last point is repeated, as if the groove closed into a circle.
            const auto& last = m.points[(std::size_t) m.count - 1];
            point.radius = last.radius;
            point.halfWidth = last.halfWidth;
        }
        out[i] = point;
    }
}

void CoarsePlacementSet::fillSynthetic (const CoarsePlacementSettings& s, std::int64_t firstPoint,
                                        std::vector<CoarsePoint>& out)
{
    // A groove spread evenly over 1000 revolutions, so a seek always finds a radius.
    const double perRevolution = pointsPerRevolution (s.rpm);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const auto p = (double) (firstPoint + (std::int64_t) i);
        CoarsePoint point;
        point.halfWidth = -s.grooveWidth / 2.0;
        // After 500 revolutions the radius is halfway: between 146 mm and 60 mm that is 103 mm.
        // Points before the start come out larger than the outer radius.
        point.radius = s.outerRadius - (s.outerRadius - s.innerRadius) * ((p / perRevolution) / 1000.0);
        out[i] = point;
    }
}

CoarsePlacementSettings CoarsePlacementSet::getSettings() const
{
    return placement.load().settings;
}

MarkerSet CoarsePlacementSet::getMarkers() const
{
    const juce::ScopedLock lock (inputMutex);
    return markers;
}

int CoarsePlacementSet::getPointCount() const
{
    const juce::ScopedLock lock (inputMutex);
    return input.pointCount();
}

// One load supplies all the fields, so span, lengths and radii belong to the same state, and
// inputMutex is not needed.
CutSide CoarsePlacementSet::getCutSide() const
{
    const auto current = placement.load();
    CutSide side;
    side.outerRadius = current.settings.outerRadius;
    side.innerRadius = current.settings.innerRadius;
    side.grooveWidth = current.settings.grooveWidth;
    side.land = current.settings.land;
    side.markerGapPitch = current.settings.markerGapPitch;
    side.fixedPitch = current.settings.fixedPitch;
    side.samplesPerRevolution = current.samplesPerRevolution;
    side.samplesPerPoint = current.samplesPerPoint;
    side.beginSample = current.beginSample;
    side.endSample = current.endSample;
    return side;
}

// False means the mutex was busy and inGap was not written, so the caller must not use it. A point
// outside the input is read successfully as not in a gap.
bool CoarsePlacementSet::tryReadMarkerGap (int point, bool& inGap) const noexcept
{
    const juce::ScopedTryLock lock (inputMutex);
    if (! lock.isLocked())
        return false;
    inGap = point >= 0 && point < input.pointCount() && input.isInMarkerGap (point);
    return true;
}

bool CoarsePlacementSet::isInMarkerGap (int point) const
{
    const juce::ScopedLock lock (inputMutex);
    return point >= 0 && point < input.pointCount() && input.isInMarkerGap (point);
}

// A negative slot means that no model has been published, as takeLatestModel and readPoints also
// take it.
int CoarsePlacementSet::getLastWrittenSlot() const
{
    const juce::ScopedLock lock (publishMutex);
    return lastWritten;
}
