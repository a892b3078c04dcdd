/*
 * Computes the display curve by evaluating the recording equaliser and the active preprocessors on
 * a frequency grid and scaling their magnitudes to groove dimensions. The lateral response is
 * built first, and the vertical one starts as a copy of it. The grid must describe the same points
 * as frequencies, since the two are combined index by index.
 */
#include "product/processor/ResponseCurve.h"

#include <cmath>
#include <complex>
#include <vector>

#include "engine/dsp/BiquadSection.h"
#include "engine/dsp/PlaybackEqualiser.h"

namespace
{
using Response = std::vector<std::complex<double>>;

constexpr double excursionPerUnit = 1.1140846016432676e-05; // metres of excursion at full scale
constexpr double narrowestHalfWidth = 2.75e-05;
constexpr int riaaEncodeToPlacement = 2;

// Cascades one more filter onto response, point by point; factor takes its size from response.
void multiplyBy (Response& response, const AnalogSections& sections, const ResponseGrid& grid)
{
    Response factor (response.size());
    evaluateAnalogResponse (sections, grid, factor);
    for (std::size_t i = 0; i < response.size(); ++i)
        response[i] *= factor[i];
}
} // namespace

juce::var computeResponseCurve (const HostRateChain& chain, const std::array<double, 100>& frequencies,
                                const ResponseGrid& grid, const ResponseCurveSettings& settings)
{
    const std::size_t n = frequencies.size();
    BiquadSection riaa;
    // All arguments are constants, so the recording curve depends on the grid alone, not on the
    // chain or the settings.
    designPlaybackEq (riaa, riaaEncodeToPlacement, 0, 192000.0, 0.0);
    Response recording;
    Biquad::getResponse (riaa.coefficients, grid, recording);

    // Lateral (mid) path through the active preprocessors; the side adds the elliptical one.
    Response lateral (n, 1.0);
    if (! chain.preprocessorFade.off)
    {
        if (! chain.excursionHighPass.fade.off)
            multiplyBy (lateral, chain.excursionHighPass.analog, grid);
        if (! chain.velocityLowPass.fade.off)
            multiplyBy (lateral, chain.velocityLowPass.analog, grid);
    }
    // Copied only now, so that it includes the filters applied above.
    Response vertical = lateral;
    if (! chain.preprocessorFade.off && ! chain.ellipticalHighPass.fade.off)
        multiplyBy (vertical, chain.ellipticalHighPass.analog, grid);

    const double h = 0.5 * settings.grooveWidth;
    const double g = settings.latheGain * excursionPerUnit;
    juce::Array<juce::var> curve;
    curve.ensureStorageAllocated ((int) (5 * n));
    std::vector<double> excursion (n), upper (n), lower (n), velocity (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double e = std::abs (recording[i]) * g * std::abs (lateral[i]);
        const double s = e * settings.latheWidth * std::abs (vertical[i]);
        excursion[i] = e;
        upper[i] = 2.0 * (h + s);
        lower[i] = 2.0 * (h - s);
        // What the lower width lacks is added to the upper one. With h = 32.5 um and s = 10 um, h
        // - s is 22.5, 5 short of 27.5: lower becomes 55 um and upper 95 instead of 85. At fixed
        // pitch the lower width is left as it is.
        if (settings.variablePitch && h - s < narrowestHalfWidth)
        {
            lower[i] = 2.0 * narrowestHalfWidth;
            upper[i] = 2.0 * (h + s + (narrowestHalfWidth - (h - s)));
        }
        velocity[i] = e * grid.omega[i] / (2.0 * M_PI * 1000.0);
    }
    const std::initializer_list<const double*> rows { frequencies.data(), excursion.data(), upper.data(), lower.data(),
                                                      velocity.data() };
    // Rows follow one another, so point 10 of the lower width is element 310.
    for (const double* values : rows)
        for (std::size_t i = 0; i < n; ++i)
            curve.add (values[i]);
    return curve;
}
