#pragma once

#include "engine/dsp/AnalogSection.h"
#include "engine/dsp/BiquadCoefficients.h"

#include <initializer_list>

// A Butterworth-style high-pass section: its digital form (bilinear, pre-warped with K) and
// its analog image at the corner omega (rad/s).
struct HighPassSection
{
    BiquadCoefficients digital;
    AnalogSection analog;
};

// A design corner (cut-off over sample rate) must be positive and finite.
inline bool isValidCorner (double fcNorm) { return fcNorm > 0.0 && fcNorm < 1.0e9; }

HighPassSection firstOrderHighPass (double k, double omega);
HighPassSection secondOrderHighPass (double k, double omega, double damping);

// Sets the cascade to the given sections: sections that already existed keep their state,
// the analog image is replaced.
template <typename Cascade>
void assignSections (Cascade& cascade, AnalogSections& analog, std::initializer_list<HighPassSection> sections)
{
    cascade.resizeKeepingState (static_cast<int> (sections.size()));
    analog.resize (sections.size());
    std::size_t i = 0;
    for (const auto& s : sections)
    {
        cascade.sections[i].coefficients = s.digital;
        analog[i] = s.analog;
        ++i;
    }
}
