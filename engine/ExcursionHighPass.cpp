/*
 * Designs a high-pass cascade for one of three slopes and blends its output with the unfiltered
 * input. The rate given to prepare has to be in place before design, which uses it to express the
 * corner in rad/s; process then runs whatever sections the last accepted design left.
 */
#include "engine/ExcursionHighPass.h"

#include "engine/dsp/FilterDesign.h"
#include "engine/dsp/HighPassSections.h"
#include "engine/dsp/SubBlock.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// The 24 dB/Oct prototype, made once in the process and before any design between blocks
// needs it (its first use allocates and takes the static guard's lock).
const AnalogSections& fourthOrderPrototype()
{
    static const AnalogSections fourthOrder = copySections (designChebyshev2Prototype (2));
    return fourthOrder;
}
} // namespace

ExcursionHighPass::ExcursionHighPass()
{
    cascade.sections.reserve (2);
    analog.reserve (2);
    fourthOrderPrototype();
}

void ExcursionHighPass::prepare (double fs, std::uint32_t fadeLength)
{
    fade.setLength (fadeLength);
    fade.rearm();
    sampleRate = fs;
}

bool ExcursionHighPass::design (double fcNorm, int slope)
{
    if (! isValidCorner (fcNorm))
        return false;
    const double k = bilinearPrewarp (fcNorm);
    const double omega = 2.0 * M_PI * fcNorm * sampleRate;
    // A slope outside 0 to 2 takes the nearest end: -1 designs as 0 and 7 as 2.
    switch (std::clamp (slope, 0, 2))
    {
        case 0:
            assignSections (cascade, analog, { secondOrderHighPass (k, omega, 1.3679890560875514) });
            break;
        case 1:
            // The first-order section adds 6 dB/Oct to the 12 of the second-order one.
            assignSections (cascade, analog,
                            { firstOrderHighPass (k, omega), secondOrderHighPass (k, omega, 0.9794319294809012) });
            break;
        default:
            designDigitalCascade (fourthOrderPrototype(), cascade, analog, fcNorm, sampleRate);
            break;
    }
    return true;
}

void ExcursionHighPass::process (StereoFrame* x, int count) noexcept
{
    if (fade.isFullyOff())
        return;
    std::array<StereoFrame, maxSubBlockFrames> dry;
    // The cascade overwrites x, so the fade needs the input copied first; a count above
    // maxSubBlockFrames would run past dry.
    std::copy_n (x, static_cast<std::size_t> (count), dry.begin());
    cascade.process (x, count);
    fade.mix (x, dry.data(), count);
}

void ExcursionHighPass::clearState() noexcept
{
    cascade.clearState();
    fade.rearm();
}
