#pragma once

#include "engine/playback/PickupFilterBank.h"
#include "engine/dsp/StereoFrame.h"

// The pickup's coil per channel: a saturating integrator whose output is the coil's
// deviation from the slowly followed groove, between the tonal equaliser and its inverse.
namespace MagneticPickup
{
// Output of the coil for groove value x (metres); the integrator state advances.
double coil (PickupFilterBank::Coil& c, double x) noexcept;

// The traced (mid, side) frames not marked plain, as (L, R) through the equaliser, the two
// coils and the inverse equaliser, into pickup as (mid, side); the others are left alone.
void process (PickupFilterBank& bank, const StereoFrame* traced, const bool* plain, StereoFrame* pickup, int n) noexcept;
} // namespace MagneticPickup
