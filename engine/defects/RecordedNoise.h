#pragma once

#include <array>

// One recorded surface-noise table: values in 16-bit sample units, 2000 points per second
// at 33 1/3 rpm.
struct RecordedNoise
{
    const double* values;
    int count;
};

// Tables A and B of the pickup types 2, 3 and 4 (RecordedNoiseData.cpp, generated).
extern const std::array<std::array<RecordedNoise, 2>, 3> recordedNoiseTables;

// Table 0 (A) or 1 (B) of a pickup type; an empty table for any other type.
inline RecordedNoise recordedNoise (int pickupType, int table)
{
    if (pickupType < 2 || pickupType > 4 || table < 0 || table > 1)
        return { nullptr, 0 };
    return recordedNoiseTables[(std::size_t) (pickupType - 2)][(std::size_t) table];
}
