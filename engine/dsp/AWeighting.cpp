#include "engine/dsp/AWeighting.h"

#include "engine/dsp/FilterDesign.h"

#include <cmath>

void designAWeighting (StereoBiquadCascade& cascade, double fs)
{
    // Sections in rad/s: (s + 1)^2 / (s + 129.4)^2, (s + 1)^2 / ((s + 676.7)(s + 4636)),
    // 7.39705e9 / (s + 76655)^2; rewritten for s / w0 with w0 = 76655 rad/s.
    constexpr double w0 = 76655.0;
    const AnalogSections inRadians {
        { 1.0, 2.0, 1.0, 1.0, 2.0 * 129.4, 129.4 * 129.4 },
        { 1.0, 2.0, 1.0, 1.0, 676.7 + 4636.0, 676.7 * 4636.0 },
        { 0.0, 0.0, 7.39705e9, 1.0, 2.0 * w0, w0 * w0 },
    };
    AnalogSections normalised;
    for (const auto& s : inRadians)
        normalised.push_back ({ s.n2 * w0 * w0, s.n1 * w0, s.n0, s.d2 * w0 * w0, s.d1 * w0, s.d0 });

    AnalogSections unusedAnalogImage;
    designDigitalCascade (normalised, cascade, unusedAnalogImage, w0 / (2.0 * M_PI) / fs, fs);
}
