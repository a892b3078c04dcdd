#pragma once

#include "engine/dsp/StereoBiquadCascade.h"

// Three-section A-weighting filter (0 dB near 1 kHz) for sample rate fs; sections that
// already exist keep their state.
void designAWeighting (StereoBiquadCascade& cascade, double fs);
