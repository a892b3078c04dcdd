#pragma once

#include <cstdint>

// What the cutting reads of the selected disc side (lengths in metres, positions in
// samples at the oversampled rate).
struct CutSide
{
    double outerRadius = 0.1463;
    double innerRadius = 0.06;
    double grooveWidth = 65e-6;
    double land = 12.5e-6;
    double markerGapPitch = 0.0005; // groove advance per revolution after a marker
    double fixedPitch = 0.0;        // 0 = variable pitch
    double samplesPerRevolution = 0.0;
    double samplesPerPoint = 0.0;   // samples per coarse point
    std::int64_t beginSample = 0, endSample = 0;
};
