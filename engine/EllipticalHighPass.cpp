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
// The cascade's response at grid point k.
std::complex<double> responseAt (const BiquadCascade& cascade, const ResponseGrid& bins, int k)
{
    std::complex<double> h (1.0);
    for (const auto& s : cascade.sections)
        h *= Biquad::responseAtZ (s.coefficients, bins.zInverse[static_cast<std::size_t> (k)]);
    return h;
}

// The cascade's group delay (samples) at grid point k.
double groupDelay (const BiquadCascade& cascade, const ResponseGrid& bins, int k)
{
    double delay = 0.0;
    for (const auto& s : cascade.sections)
        delay += Biquad::groupDelayAtZ (s.coefficients, bins.zInverse[static_cast<std::size_t> (k)]);
    return delay;
}

// A vector along conj (H) at grid point k: each section's b (z) / a (z) points as
// conj (b) a does, so no division is needed.
std::complex<double> againstResponseAt (const BiquadCascade& cascade, const ResponseGrid& bins, int k)
{
    const auto z1 = bins.zInverse[static_cast<std::size_t> (k)];
    const auto z2 = z1 * z1;
    std::complex<double> g (1.0);
    for (const auto& s : cascade.sections)
    {
        const auto& c = s.coefficients;
        g *= std::conj (c.b0 + c.b1 * z1 + c.b2 * z2) * (1.0 - c.a1 * z1 - c.a2 * z2);
    }
    return g;
}

// The unit vector along g: the phase without the angle itself.
void setPhaseAlong (double* packed, int k, std::complex<double> g)
{
    const double magnitude = std::sqrt (std::norm (g));
    packed[2 * k] = magnitude > 0.0 ? g.real() / magnitude : 1.0;
    packed[2 * k + 1] = magnitude > 0.0 ? g.imag() / magnitude : 0.0;
}

// Bins one share of a spread design computes: about 30 us at any rate.
constexpr int binsPerShare = 512;

void setPhase (double* packed, int k, double phase)
{
    packed[2 * k] = std::cos (phase);
    packed[2 * k + 1] = std::sin (phase);
}
} // namespace

EllipticalHighPass::EllipticalHighPass()
{
    cascade.sections.reserve (2);
    analog.reserve (2);
}

void EllipticalHighPass::prepare (double fs, std::uint32_t fadeLength)
{
    fir.prepare (fs);
    designedCorner = 0.0;
    step = Step::idle;
    const auto latency = static_cast<std::uint32_t> (getLatency());
    midDelay.resize (latency, 0.0, 0.0, 0.0);
    sideDryDelay.resize (latency, 0.0, 0.0, 0.0);
    fade.setLength (fadeLength);
    fade.warmUp = static_cast<std::uint32_t> (getRefillLength());
    fade.rearm();
}

bool EllipticalHighPass::design (double fcNorm, int slope)
{
    if (! requestDesign (fcNorm, slope))
        return false;
    while (isDesigning())
        continueDesign();
    return true;
}

bool EllipticalHighPass::requestDesign (double fcNorm, int slope)
{
    if (! isValidCorner (fcNorm))
        return false;
    if (fcNorm == designedCorner && slope == designedSlope)
        return true;

    designCascade (fcNorm, slope);
    startPhaseKernel();
    if (fir.canDesign())
    {
        designedCorner = fcNorm;
        designedSlope = slope;
    }
    return true;
}

void EllipticalHighPass::designCascade (double fcNorm, int slope)
{
    const double k = bilinearPrewarp (fcNorm);
    const double omega = 2.0 * M_PI * fcNorm * fir.getSampleRate();
    switch (std::clamp (slope, 1, 3))
    {
        case 1: assignSections (cascade, analog, { firstOrderHighPass (k, omega) }); break;
        case 2: assignSections (cascade, analog, { secondOrderHighPass (k, omega, 1.414213562373095) }); break;
        default: assignSections (cascade, analog, { firstOrderHighPass (k, omega), secondOrderHighPass (k, omega, 1.0) }); break;
    }
}

// Above the stop bin the kernel's phase is the cascade's phase negated; below it a quadratic
// that meets that phase and its slope at the stop bin and reaches a multiple of pi at 0 Hz,
// so that low frequencies never need more than about N/16 samples of advance. The bins are
// designed from the top down, a share at a time.
void EllipticalHighPass::startPhaseKernel() noexcept
{
    step = fir.canDesign() ? Step::upperBins : Step::idle;
    nextBin = fir.getFftSize() / 2 - 1;
    stopBin = -1;
}

void EllipticalHighPass::continueDesign() noexcept
{
    switch (step)
    {
        case Step::idle: break;
        case Step::upperBins: designUpperBins(); break;
        case Step::lowerBins: designLowerBins(); break;
        case Step::transform:
            fir.transformPackedSpectrum();
            fir.beginKernelLoad();
            step = Step::load;
            break;
        case Step::load:
            if (fir.continueKernelLoad())
                step = Step::idle;
            break;
    }
}

void EllipticalHighPass::designUpperBins() noexcept
{
    const int n = fir.getFftSize();
    const int q = n / 16;
    const auto& bins = fir.getGrid();
    double* packed = fir.packedSpectrum();
    for (const int last = std::max (nextBin - binsPerShare, -1); nextBin > last; --nextBin)
    {
        const int k = nextBin;
        if (k >= 1)
            setPhaseAlong (packed, k, againstResponseAt (cascade, bins, k));
        // The stop bin: where the group delay reaches n/16 samples, at most bin 5.
        if (k <= 5 || groupDelay (cascade, bins, k) >= q)
        {
            stopBin = k;
            break;
        }
    }
    if (stopBin < 0 && nextBin >= 0)
        return;

    piMultiple = 0;
    if (stopBin >= 0)
    {
        const double w0 = 2.0 * M_PI * stopBin / n;
        const double tau0 = groupDelay (cascade, bins, stopBin);
        const double theta0 = -std::arg (responseAt (cascade, bins, stopBin));
        piMultiple = static_cast<long long> (std::floor ((theta0 - tau0 * w0) / M_PI + 0.5));
        quadraticC = static_cast<double> (piMultiple) * M_PI;
        if (stopBin >= 1)
        {
            quadraticB = (2.0 * (theta0 - quadraticC) - tau0 * w0) / w0;
            quadraticA = (tau0 * w0 - (theta0 - quadraticC)) / (w0 * w0);
        }
    }
    nextBin = 1;
    step = Step::lowerBins;
}

void EllipticalHighPass::designLowerBins() noexcept
{
    const int n = fir.getFftSize();
    double* packed = fir.packedSpectrum();
    for (const int end = std::min (stopBin, nextBin + binsPerShare); nextBin < end; ++nextBin)
    {
        const double w = 2.0 * M_PI * nextBin / n;
        setPhase (packed, nextBin, quadraticA * w * w + quadraticB * w + quadraticC);
    }
    if (nextBin < stopBin)
        return;
    packed[0] = piMultiple % 2 == 0 ? 1.0 : -1.0;
    packed[1] = 1.0;
    step = Step::transform;
}

void EllipticalHighPass::process (StereoFrame* x, int count) noexcept
{
    const auto n = static_cast<std::size_t> (count);
    midDelay.layAhead (static_cast<std::uint32_t> (count));
    sideDryDelay.layAhead (static_cast<std::uint32_t> (count));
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
    midDelay.clearLazily();
    sideDryDelay.clearLazily();
    fade.rearm();
}
