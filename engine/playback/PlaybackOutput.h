#pragma once

#include "engine/dsp/BiquadSection.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

class PickupFilterBank;

// The end of the playback chain: the pickup's resonances and channel crosstalk, then the
// decoding of the played placement signal back to audio.
class PlaybackOutput
{
public:
    enum DecodeMode
    {
        normalDecode,    // RIAA decode from placement, per channel slightly varied
        placementDecode, // the placement signal as it is
        velocityDecode   // differentiated to velocity
    };

    // The velocity decoder for the oversampled rate fs. The placement signal is RIAA
    // weighted with unit gain at 1 kHz, so it is heard at that gain.
    void prepare (double fs);
    // The two RIAA decoders (varied per channel by seed; spread 0: the nominal curve).
    void designDecoders (std::int32_t seed, double fs, double spread);
    void reset() noexcept;

    // Each (mid, side) frame not marked plain through the resonances (mid: the left set,
    // side: the right set) and the crosstalk matrix.
    static void equalise (PickupFilterBank& bank, StereoFrame* midSide, const bool* plain, int n) noexcept;

    // Each (mid, side) placement pair in metres replaced by its output frame.
    void decode (StereoFrame* frames, int n, double excursionScale) noexcept;

    int riaaDecodeMode = normalDecode;
    double placementGain = 1.0;

    // Coefficients of the velocity decoder (unit gain at 1 kHz).
    const FirstOrderCoefficients& velocityCoefficients() const noexcept { return velocitySet; }

private:
    BiquadSection outputEqL, outputEqR;
    FirstOrderCoefficients velocitySet;
    FirstOrderState velocity[2];
};
