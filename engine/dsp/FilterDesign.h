#pragma once

#include "engine/dsp/AnalogSection.h"
#include "engine/dsp/BiquadCascade.h"
#include "engine/dsp/StereoBiquadCascade.h"

// Pre-warping factor K = 1/tan(pi fcNorm) of the bilinear transform; 0 for a corner at or
// above half the sample rate.
double bilinearPrewarp (double fcNorm);

// Bilinear transform of an analog section normalised at 1 rad/s, pre-warped with K. With
// K = 0 the mapped section is its DC gain alone.
BiquadCoefficients bilinearTransform (const AnalogSection& normalised, double k);

// Low-pass Chebyshev type II prototype of order 2n with 60 dB stopband, -3 dB at 1 rad/s.
// Throws std::length_error for n < 0.
AnalogSections designChebyshev2Prototype (int n);

// Carries a prototype normalised at 1 rad/s to the cascade with its corner at fcNorm * fs,
// keeping the state of the sections that remain, and replaces analogOutput with the
// prototype moved to the real corner in rad/s.
void designDigitalCascade (const AnalogSections& prototype, StereoBiquadCascade& cascade,
                           AnalogSections& analogOutput, double fcNorm, double fs);

// Chebyshev type I low-pass with 0.05 dB ripple of order 2 * (the cascade's section
// count), ripple band edge at fcNorm times the sample rate; section state is kept.
void designChebyshev1LowPass (BiquadCascade& cascade, double fcNorm);
