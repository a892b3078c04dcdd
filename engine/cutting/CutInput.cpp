#include "engine/cutting/CutInput.h"

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/PlaybackEqualiser.h"

#include <cmath>

namespace
{
// Replaces the frame by its high-passed self, returned for what follows it in the same loop.
[[gnu::always_inline]] inline StereoLanes highPassInPlace (stereolanes::BiquadLanes& lanes, const BiquadCoefficients& c,
                                                           StereoFrame& frame) noexcept
{
    const StereoLanes y = lanes.process (c, stereolanes::of (frame));
    frame = stereolanes::frame (y);
    return y;
}
} // namespace

void CutInput::prepare (double fs)
{
    designRiaaFilter (riaaPreEmphasis, 2, fs);
    dcHighPass.coefficients = BiquadDesign::highPass (10.0 / fs, M_SQRT1_2);
}

void CutInput::clearState() noexcept
{
    dcHighPass.clearState();
    riaaPreEmphasis.clearState();
}

void CutInput::highPass (StereoFrame* frames, int n) noexcept
{
    // Both channels in one register pair, the history held there over the block.
    const BiquadCoefficients c = dcHighPass.coefficients;
    stereolanes::BiquadLanes lanes (dcHighPass.left, dcHighPass.right);
    for (int i = 0; i < n; ++i)
        highPassInPlace (lanes, c, frames[i]);
    lanes.storeTo (dcHighPass.left, dcHighPass.right);
}

void CutInput::process (StereoFrame* frames, StereoFrame* drive, int n) noexcept
{
    // One loop, so that the pre-emphasis of a frame overlaps the high-pass of the next.
    const BiquadCoefficients h = dcHighPass.coefficients, e = riaaPreEmphasis.coefficients;
    const StereoLanes scale { excursionScale, excursionScale };
    stereolanes::BiquadLanes dc (dcHighPass.left, dcHighPass.right), riaa (riaaPreEmphasis.left, riaaPreEmphasis.right);
    for (int i = 0; i < n; ++i)
    {
        const StereoLanes y = highPassInPlace (dc, h, frames[i]);
        const StereoLanes d = riaa.process (e, y) * scale;
        drive[i] = stereolanes::frame (d);
    }
    dc.storeTo (dcHighPass.left, dcHighPass.right);
    riaa.storeTo (riaaPreEmphasis.left, riaaPreEmphasis.right);
}
