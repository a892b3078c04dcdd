#include "engine/playback/GrooveDefects.h"

#include "engine/dsp/StereoFrameMath.h"
#include "engine/dsp/StereoLanes.h"
#include "engine/playback/PickupFilterBank.h"

#include <algorithm>
#include <cstring>

namespace
{
// Whether every section's last two inputs agree, and its last two outputs, bit for bit. Two
// steps on the same input that both end so leave the state as it was: a fixed point.
bool holdsSteady (const StereoBiquadCascade& cascade) noexcept
{
    const auto same = [] (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0; };
    for (const auto& s : cascade.sections)
        for (const auto* h : { &s.left, &s.right })
            if (! same (h->x1, h->x2) || ! same (h->y1, h->y2))
                return false;
    return true;
}
} // namespace

GrooveDefects::GrooveDefects (CrackleGenerator& left, CrackleGenerator& right, ClickGenerator& leftClicks, ClickGenerator& rightClicks)
    : crackleL (left), crackleR (right), clicksL (leftClicks), clicksR (rightClicks)
{
}

void GrooveDefects::prepare (double fs)
{
    for (auto* c : { &crackleL, &crackleR })
        c->prepare (fs);
    for (auto* c : { &clicksL, &clicksR })
        c->prepare (fs);
    wear.prepare (fs);
}

void GrooveDefects::reset() noexcept
{
    wear.restartAtNextSample();
    dustFilter.clearState();
    noiseFilter.clearState();
    defectFilter.clearState();
}

void GrooveDefects::followPickup (const PickupFilterBank& bank) noexcept
{
    dustFilter.coefficients = bank.outputFilter.coefficients;
    noiseFilter.coefficients = bank.noiseEq.coefficients;
    const int sections = bank.toneCascade.getNumSections();
    defectFilter.resizeKeepingState (sections); // within the capacity reserved at construction
    for (int i = 0; i < sections; ++i)
        defectFilter.sections[(std::size_t) i].coefficients = bank.toneCascade.sections[(std::size_t) i].coefficients;
}

void GrooveDefects::process (StereoFrame* contact, const double* halfWidth, const double* radius, const bool* plain, int n,
                             StereoFrame* worn, StereoFrame* noise) noexcept
{
    if (wearActive)
        wear.process (contact, plain, worn, n);
    else
        std::fill_n (worn, n, StereoFrame {});
    // Without dust and noise the defect filter only rings out; once it holds steady (exactly
    // zero, as a rule) every further frame of the block gives what the last one gave.
    const bool quiet = ! dustActive && ! noiseActive;
    int steadyChecks = quiet ? 2 : 0;
    for (int i = 0; i < n; ++i)
    {
        noise[i] = {};
        if (plain[i])
            continue;
        if (wearActive)
            contact[i] = contact[i] + worn[i];
        StereoFrame sum {};
        if (dustActive)
            sum = dust (halfWidth[i], radius[i]);
        if (noiseActive)
            sum = sum + surfaceNoise();
        defectFilter.process (sum);
        noise[i] = sum;
        contact[i] = contact[i] + sum;
        if (steadyChecks > 0)
        {
            const bool holds = holdsSteady (defectFilter);
            steadyChecks = holds ? steadyChecks - 1 : 0;
            if (holds && steadyChecks == 0)
            {
                addSteady (contact + i + 1, plain + i + 1, worn + i + 1, sum, n - i - 1, noise + i + 1);
                return;
            }
        }
    }
}

// The rest of a block once the defect filter holds steady at output: wear, then output.
void GrooveDefects::addSteady (StereoFrame* contact, const bool* plain, const StereoFrame* worn, StereoFrame output, int n,
                               StereoFrame* noise) const noexcept
{
    using namespace stereolanes;
    const bool wearing = wearActive;
    const StereoLanes added = of (output);
    for (int i = 0; i < n; ++i)
    {
        if (plain[i])
        {
            noise[i] = {};
            continue;
        }
        noise[i] = output;
        const StereoLanes x = of (contact[i]);
        contact[i] = frame ((wearing ? x + of (worn[i]) : x) + added);
    }
}

StereoFrame GrooveDefects::dust (double halfWidth, double radius) noexcept
{
    const double cL = crackleL.process (halfWidth, radius), cR = -crackleR.process (halfWidth, radius);
    const double kL = clicksL.process(), kR = -clicksR.process();
    StereoFrame d { cL + kL, cR + kR };
    dustFilter.process (d);
    return { d.left * dustGain, d.right * dustGain };
}

StereoFrame GrooveDefects::surfaceNoise() noexcept
{
    double mean[2] {};
    for (auto& m : mean)
    {
        for (int draw = 0; draw < 3; ++draw)
            m += noiseState.stepMasked() / 1073741823.5 - 1.0;
        m *= noiseAmplitude * noiseGain / 3.0;
    }
    StereoFrame x { mean[0], mean[1] };
    noiseFilter.process (x);
    return x;
}
