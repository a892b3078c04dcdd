#pragma once

#include "engine/cutting/GrooveFootprint.h"
#include "engine/dsp/StereoFrame.h"

// Forms the two groove walls from the drive and the half-width and carves them with the
// cutting stylus's footprint. The walls are limited to 0.5 mm of excursion here (the pitch
// is computed from the unlimited drive). While the cutter is lifted nothing is carved.
class GrooveWalls
{
public:
    struct Cut
    {
        bool manualMode;
        double manualRadius;
        bool cutterLifted;
    };

    explicit GrooveWalls (GrooveFootprint& footprintToCutWith) : footprint (footprintToCutWith) {}

    // Inner wall A and outer wall B of n frames of drive D and half-width W, both delayed by
    // the footprint; in sync mode the radius R is delayed with them.
    void process (const StereoFrame* drive, const double* halfWidth, double* radius, double* inner, double* outer, int n,
                  const Cut& cut) noexcept;

    static constexpr double excursionLimit = 0.0005; // m

private:
    GrooveFootprint& footprint;
};
