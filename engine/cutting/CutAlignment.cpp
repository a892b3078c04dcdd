/*
 * Delays the dry signal, drive and half-width by the same footprint length so that they stay in
 * step.
 */
#include "engine/cutting/CutAlignment.h"

void CutAlignment::prepare (std::uint32_t footprintLength, std::uint32_t lookAheadLength)
{
    inputAlignDelay.resize (footprintLength, 0.0, 0.0, 0.0, 0.0);
    driveAlignDelay.resize (footprintLength, 0.0, 0.0, 0.0, 0.0);
    halfWidthAlignDelay.resize (footprintLength, 0.0, 0.0, 0.0);
    lookAheadDryDelay.resize (lookAheadLength, 0.0, 0.0, 0.0, 0.0);
}

void CutAlignment::clearState (double halfWidth) noexcept
{
    inputAlignDelay.clear();
    driveAlignDelay.clear();
    // Filled with a width, not zero, so the first frames out carry a real groove width.
    halfWidthAlignDelay.fill (halfWidth);
}

void CutAlignment::process (StereoFrame* dry, StereoFrame* dryForPlayback, StereoFrame* drive, double* halfWidth, int n,
                            bool variablePitch) noexcept
{
    inputAlignDelay.process (dry, n);
    for (int i = 0; i < n; ++i)
        dryForPlayback[i] = dry[i];
    if (variablePitch)
    {
        // The playback copy already has the footprint delay, so the look-ahead adds to it: 100 and
        // 1000 frames make 1100.
        lookAheadDryDelay.layAhead (static_cast<std::uint32_t> (n));
        lookAheadDryDelay.process (dryForPlayback, n);
    }
    driveAlignDelay.process (drive, n);
    halfWidthAlignDelay.process (halfWidth, n);
}
