#pragma once

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/cutting/CoarseSet.h"
#include "engine/dsp/SeqLockCopy.h"
#include "engine/dsp/StereoBiquadSection.h"
#include "product/processor/AudioSlots.h"
#include "product/processor/CoarsePlacementModel.h"
#include "product/processor/CoarsePlacementSettings.h"
#include "product/processor/MarkerSet.h"

// One disc side's coarse placement: its geometry and cutting settings, the coarse input
// gathered from the audio played over it (195 points per second), and a triple buffer
// of models that the refresh thread computes from that input. The audio thread feeds
// points under the input mutex; readers take the newest complete model under the
// publish mutex and may hold it as long as they like.
class CoarsePlacementSet : public CoarseSet
{
public:
    // Longest side the input is sized for; longer ranges are clamped to it.
    static constexpr int maximumPointCount = 2 * 60 * 60 * discmodel::pointsPerSecond;

    CoarsePlacementSet();

    // Sets the side's span in samples, its speed and the rate of the positions. Refused
    // (false, nothing changed) for a non-finite, negative or excessive rate or speed.
    bool setRange (std::int64_t begin, std::int64_t end, double rpm, double revolutionFraction, double rate) override;
    // As setRange with the span in the same seconds, but the points gathered over the side
    // and their count stay as they are (a point is a 195th of a second at any rate) and
    // nothing is allocated or refilled: the audio thread moves every side at a hand-over.
    void moveToRate (double rate) override;
    bool tryHoldInput() noexcept override { return inputMutex.tryEnter(); }
    void releaseInput() noexcept override { inputMutex.exit(); }

    // Replaces the markers (seconds from the side's begin) and their gap bits; an
    // unchanged set is ignored unless force is given.
    void setMarkers (const MarkerSet& newMarkers, bool force);

    // Stores the disc and cutting settings; refused (false, nothing changed) when a
    // value is not finite or the speed is out of range, and, unless told to wait, while
    // another thread holds the input mutex (the render call may not wait for it).
    enum class Wait
    {
        yes,
        no
    };
    bool setDiscParameters (double outerRadius, double innerRadius, double rpm, double grooveWidth, double land,
                            double fixedPitch, double lateralGain, double verticalGain, double excursionScale,
                            double lateralWeight, double verticalWeight, Wait wait = Wait::yes);

    // Stores the statistics of one completed point (audio thread).
    void storePoint (int point, const AudioSlotRecord& record);
    void storeRecord (int point, const PointRecord& record) override;

    // The input as an "audio_slots_v1" block, and loading one (false when refused).
    juce::MemoryBlock copyInput() const;
    bool loadInput (const juce::MemoryBlock& block);

    // Forgets the audio played over the side (the markers stay).
    void clearInput();
    // Clears the marks of points played since the last clear, when there are any.
    void clearTouchedPoints();

    // Copies the input and the settings it is placed with, under the input mutex.
    void copyInputTo (AudioSlots& destination, CoarsePlacementSettings& settingsCopy) const;

    // One background step: recomputes the model when the input changed since the last step.
    void updateCoarsePlacement();

    // Fills out (its size is the number of points wanted) with the points from
    // firstPoint on, extrapolated outside the newest model.
    void readPoints (std::int64_t firstPoint, std::vector<CoarsePoint>& out) const override;

    // The newest complete model, or null before the first one.
    CoarsePlacementModel::Ptr takeLatestModel();

    // While offline is set (the host renders offline) the model is not recomputed.
    void setOffline (bool isOffline) noexcept { offline.exchange (isOffline); }

    CoarsePlacementSettings getSettings() const;
    MarkerSet getMarkers() const;
    int getPointCount() const;
    bool hasChanged() const noexcept { return input.changed.load(); }
    int getLastWrittenSlot() const;

    double getSampleRate() const noexcept override { return sampleRate; }
    double getRpm() const noexcept override;
    CutSide getCutSide() const override;
    bool tryReadMarkerGap (int point, bool& inGap) const noexcept override;
    double getSamplesPerPoint() const noexcept override { return samplesPerPoint; }
    double getSamplesPerRevolution() const noexcept { return samplesPerRevolution; }
    std::int64_t getBeginSample() const noexcept override { return beginSample; }
    std::int64_t getEndSample() const noexcept override { return endSample; }
    double getRevolutionFraction() const noexcept override { return revolutionFraction; }

    // Guards the input and the markers; the engine takes it to read a marker-gap bit.
    juce::CriticalSection& getInputMutex() const noexcept { return inputMutex; }
    bool isInMarkerGap (int point) const;

    // Owned by the audio thread: RIAA pre-emphasis of the coarse input (coefficients set
    // with the rate) and the point being gathered.
    StereoBiquadSection riaaPreEmphasis;
    PointWindow pointWindow;
    StereoBiquadSection& getInputPreEmphasis() noexcept override { return riaaPreEmphasis; }
    PointWindow& getPointWindow() noexcept override { return pointWindow; }

private:
    void applyMarkerGaps();
    void restartPointWindow() noexcept;
    int chooseTargetSlot() const noexcept;
    static void fillSynthetic (const CoarsePlacementSettings&, std::int64_t firstPoint, std::vector<CoarsePoint>&);
    static void fillFromModel (const CoarsePlacementSettings&, const CoarsePlacementModel&, std::int64_t firstPoint,
                               std::vector<CoarsePoint>&);

    // The span and settings as the audio thread reads them, without the input mutex, which
    // the refresh thread holds while it copies the whole input.
    struct Placement
    {
        CoarsePlacementSettings settings;
        std::int64_t beginSample = 0, endSample = 0;
        double sampleRate = 0.0, revolutionFraction = 0.5, samplesPerRevolution = 0.0, samplesPerPoint = 0.0;
    };
    // Called under the input mutex after every change of the span or the settings.
    void sharePlacement() noexcept;

    CoarsePlacementSettings settings;
    double sampleRate = 0.0, samplesPerRevolution = 0.0, samplesPerPoint = 0.0, revolutionFraction = 0.5;
    std::int64_t beginSample = 0, endSample = 0;
    SeqLockCopy<Placement> placement;

    mutable juce::CriticalSection inputMutex;
    AudioSlots input;
    MarkerSet markers;

    std::atomic<bool> offline { false };
    AudioSlots computeInput;

    mutable juce::CriticalSection publishMutex;
    CoarsePlacementModel::Ptr models[3];
    int lastWritten = -1, readerSlot = -1;

    JUCE_DECLARE_NON_COPYABLE (CoarsePlacementSet)
};
