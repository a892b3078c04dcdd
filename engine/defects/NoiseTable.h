#pragma once

#include <vector>

#include "engine/dsp/BiquadCascade.h"

// A recorded surface-noise table, read as a pulse train at its own rate and smoothed by
// an anti-alias low-pass.
struct NoiseTable
{
    // The longest recorded table: loading any of them allocates nothing.
    static constexpr int capacity = 7751;

    NoiseTable() { values.reserve (capacity); }

    // Values become (v - mean) * scale; rate is in table points per second. The anti-alias
    // cascade gets its four sections designed at 0.4 * rate / sampleRate.
    void load (const double* source, int count, double scale, double pointsPerSecond);

    std::vector<double> values;
    double rate = 0.0;
    double sampleRate = 0.0;
    BiquadCascade antiAlias { 4 };
};
