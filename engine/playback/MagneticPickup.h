#pragma once

#include "engine/playback/PickupFilterBank.h"
#include "engine/dsp/StereoFrame.h"

// The pickup's coil per channel: a saturating integrator whose output is the coil's
// deviation from the slowly followed groove, between the tonal equaliser and its inverse.
namespace MagneticPickup
{
// Output of the coil for groove value x (metres); the integrator state advances.
double coil (PickupFilterBank::Coil& c, double x) noexcept;

// (L, R) through the equaliser, the two coils and the inverse equaliser.
StereoFrame process (PickupFilterBank& bank, StereoFrame leftRight) noexcept;
} // namespace MagneticPickup
