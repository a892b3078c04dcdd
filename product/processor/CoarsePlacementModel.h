#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/cutting/CoarsePoint.h"
#include "engine/dsp/PeakTracker.h"

// The coarse placement of one disc side, published by the refresh thread and shared
// with the editor by reference counting. Never changed once published.
class CoarsePlacementModel : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<CoarsePlacementModel>;

    static constexpr int numSegments = 120;
    // Segment states: how much of each 1/120 of the side has been played.
    enum SegmentState
    {
        unplayed = 0,
        playedBefore = 1,
        playedNow = 2
    };

    std::vector<CoarsePoint> points; // count valid points, then working space
    std::int32_t count = 0;
    std::array<std::int32_t, numSegments> segmentStates {};
    double outerRadius = 0.0, innerRadius = 0.0, rpm = 0.0, lastRadius = 0.0;

    PeakTracker land { false };
    PeakTracker excursion { true };
    PeakTracker narrowestWidth { false };
    PeakTracker widestWidth { true };
    PeakTracker velocity { true };
};
