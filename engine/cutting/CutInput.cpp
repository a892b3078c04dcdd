#include "engine/cutting/CutInput.h"

#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/PlaybackEqualiser.h"

#include <cmath>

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
    for (int i = 0; i < n; ++i)
        dcHighPass.process (frames[i]);
}

void CutInput::toDrive (const StereoFrame* input, StereoFrame* drive, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        drive[i] = input[i];
        riaaPreEmphasis.process (drive[i]);
        drive[i].left *= excursionScale;
        drive[i].right *= excursionScale;
    }
}
