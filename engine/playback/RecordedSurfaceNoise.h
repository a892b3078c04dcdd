#pragma once

#include "engine/defects/NoiseTable.h"
#include "engine/dsp/StereoBiquadSection.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

class PickupFilterBank;

// The pickup's recorded surface noise: its two noise tables (left and right) read as pulse
// trains at the tables' own rate, smoothed, and given the cut's pre-emphasis so that the
// output decoder restores the noise as it was recorded.
class RecordedSurfaceNoise
{
public:
    // Frames after which the reading position starts again.
    static constexpr std::int64_t counterPeriod = 10000000;

    // The tables' rate and anti-alias filters for the oversampled rate fs.
    void prepare (PickupFilterBank& bank, double fs);
    void reset (PickupFilterBank& bank) noexcept;

    // One frame of noise (metres, before the noise level).
    StereoFrame process (PickupFilterBank& bank) noexcept;

private:
    double read (NoiseTable& table, std::int64_t& lastPosition) const noexcept;

    std::int64_t counter = 0, lastA = -1, lastB = -1;
    StereoBiquadSection shaping;
};
