#include "engine/EllipticalHighPass.h"

#include "engine/dsp/FilterDesign.h"
#include "engine/dsp/HighPassSections.h"
#include "engine/dsp/SubBlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace
{
// The cascade's response at omega rad/s.
std::complex<double> responseAt (const BiquadCascade& cascade, double omega, double fs)
{
    std::complex<double> h (1.0);
    for (const auto& s : cascade.sections)
        h *= Biquad::responseAt (s.coefficients, omega / (2.0 * M_PI) / fs);
    return h;
}

// Group delay in seconds, by a central difference of the phase.
double groupDelay (const BiquadCascade& cascade, double omega, double fs)
{
    constexpr double step = 1e-9;
    return (std::arg (responseAt (cascade, omega - step, fs)) - std::arg (responseAt (cascade, omega + step, fs)))
           / (2.0 * step);
}

double binOmega (int k, int n, double fs) { return 2.0 * M_PI * k * fs / n; }

void setPhase (double* packed, int k, double phase)
{
    packed[2 * k] = std::cos (phase);
    packed[2 * k + 1] = std::sin (phase);
}
} // namespace

int phaseStopBin (const BiquadCascade& cascade, int n, double fs)
{
    const int q = n / 16;
    for (int j = n / 2; j >= 1; --j)
    {
        const int k = j - 1;
        if (j <= 6 || fs * groupDelay (cascade, binOmega (k, n, fs), fs) >= q)
            return k;
    }
    return -1;
}

EllipticalHighPass::EllipticalHighPass()
{
    cascade.sections.reserve (2);
    analog.reserve (2);
}

void EllipticalHighPass::prepare (double fs, std::uint32_t fadeLength)
{
    fir.prepare (fs);
    designedCorner = 0.0;
    const auto latency = static_cast<std::uint32_t> (getLatency());
    midDelay.resize (latency, 0.0, 0.0, 0.0);
    sideDryDelay.resize (latency, 0.0, 0.0, 0.0);
    fade.setLength (fadeLength);
    fade.rearm();
}

bool EllipticalHighPass::design (double fcNorm, int slope)
{
    if (! isValidCorner (fcNorm))
        return false;
    if (fcNorm == designedCorner && slope == designedSlope)
        return true;

    const double k = bilinearPrewarp (fcNorm);
    const double omega = 2.0 * M_PI * fcNorm * fir.getSampleRate();
    switch (std::clamp (slope, 1, 3))
    {
        case 1: assignSections (cascade, analog, { firstOrderHighPass (k, omega) }); break;
        case 2: assignSections (cascade, analog, { secondOrderHighPass (k, omega, 1.414213562373095) }); break;
        default: assignSections (cascade, analog, { firstOrderHighPass (k, omega), secondOrderHighPass (k, omega, 1.0) }); break;
    }
    designPhaseKernel();
    if (fir.canDesign())
    {
        designedCorner = fcNorm;
        designedSlope = slope;
    }
    return true;
}

// Above the stop bin the kernel's phase is the cascade's phase negated; below it a quadratic
// that meets that phase and its slope at the stop bin and reaches a multiple of pi at 0 Hz,
// so that low frequencies never need more than about N/16 samples of advance.
void EllipticalHighPass::designPhaseKernel()
{
    if (! fir.canDesign())
        return;

    const int n = fir.getFftSize();
    const int half = n / 2;
    const double fs = fir.getSampleRate();
    double* packed = fir.packedSpectrum();

    const int stop = phaseStopBin (cascade, n, fs);
    for (int k = std::max (stop, 1); k < half; ++k)
        setPhase (packed, k, -std::arg (responseAt (cascade, binOmega (k, n, fs), fs)));

    long long m = 0;
    if (stop >= 0)
    {
        const double w0 = binOmega (stop, n, fs);
        const double tau0 = groupDelay (cascade, w0, fs);
        const double theta0 = -std::arg (responseAt (cascade, w0, fs));
        m = static_cast<long long> (std::floor ((theta0 - tau0 * w0) / M_PI + 0.5));
        const double c = static_cast<double> (m) * M_PI;
        if (stop >= 1)
        {
            const double b = (2.0 * (theta0 - c) - tau0 * w0) / w0;
            const double a = (tau0 * w0 - (theta0 - c)) / (w0 * w0);
            for (int k = 1; k < stop; ++k)
            {
                const double w = binOmega (k, n, fs);
                setPhase (packed, k, a * w * w + b * w + c);
            }
        }
    }
    packed[0] = m % 2 == 0 ? 1.0 : -1.0;
    packed[1] = 1.0;
    fir.loadPackedSpectrum();
}

void EllipticalHighPass::process (StereoFrame* x, int count) noexcept
{
    const auto n = static_cast<std::size_t> (count);
    std::array<double, maxSubBlockFrames> mid, side, sideDry;
    for (std::size_t i = 0; i < n; ++i)
    {
        side[i] = (x[i].left - x[i].right) * 0.5;
        sideDry[i] = sideDryDelay.process (side[i]);
        mid[i] = midDelay.process ((x[i].left + x[i].right) * 0.5);
    }

    if (fade.isFullyOff())
    {
        side = sideDry;
    }
    else
    {
        for (std::size_t i = 0; i < n; ++i)
            side[i] = fir.process (cascade.process (side[i]));
        fade.mix (side.data(), sideDry.data(), count);
    }

    for (std::size_t i = 0; i < n; ++i)
        x[i] = { mid[i] + side[i], mid[i] - side[i] };
}

void EllipticalHighPass::clearState() noexcept
{
    cascade.clearState();
    fir.clearState();
    midDelay.clear();
    sideDryDelay.clear();
    fade.rearm();
}
