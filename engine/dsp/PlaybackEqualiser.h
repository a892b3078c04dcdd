#pragma once

#include "engine/dsp/BiquadSection.h"
#include "engine/dsp/StereoBiquadSection.h"

#include <cstdint>

// The RIAA family of equalisers (time constants 3180, 318 and 75 us), one section each,
// normalised to unit gain at 1 kHz. Types:
//   0 encode (velocity)            1 decode (velocity)
//   2 encode to placement          3 decode from placement
//   4..7 as 0..3 with time constants varied by seed and spread, 4 and 5 without the
//        pole near Nyquist
//   8 placement to velocity
// Any other type gives the identity section.
BiquadCoefficients playbackEqCoefficients (int type, std::int32_t seed, double fs, double spread);

// Writes the coefficients only; the section's state is kept.
void designPlaybackEq (BiquadSection& section, int type, std::int32_t seed, double fs, double spread);

// The nominal curves (no variation) into a stereo section; state is kept.
void designRiaaFilter (StereoBiquadSection& section, int type, double fs);
