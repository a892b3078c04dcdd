#include "engine/playback/GrooveDefects.h"

#include "engine/playback/PickupFilterBank.h"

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
    wearL.prepare (fs);
    wearR.prepare (fs);
}

void GrooveDefects::reset() noexcept
{
    wearL.restartAtNextSample();
    wearR.restartAtNextSample();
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
                             StereoFrame* wear, StereoFrame* noise) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        wear[i] = noise[i] = {};
        if (plain[i])
            continue;
        if (wearActive)
        {
            wear[i] = { wearL.process (contact[i].left), wearR.process (contact[i].right) };
            contact[i].left += wear[i].left;
            contact[i].right += wear[i].right;
        }
        StereoFrame sum {};
        if (dustActive)
            sum = dust (halfWidth[i], radius[i]);
        if (noiseActive)
        {
            const StereoFrame generated = surfaceNoise();
            sum = { sum.left + generated.left, sum.right + generated.right };
        }
        defectFilter.process (sum);
        noise[i] = sum;
        contact[i].left += sum.left;
        contact[i].right += sum.right;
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
