/*
 * Splits a windowed sinc into its centre tap and a kernel of the taps at odd offsets from it.
 */
#include "engine/dsp/HalfBandFilter.h"

#include "engine/dsp/WindowedSinc.h"

void HalfBandFilter::design (int count, double gain)
{
    if (count < 1)
        return;
    designTaps = makeWindowedSinc (count, 2, 4.0);
    const int h = count / 2;
    centreTap = designTaps[(std::size_t) h] * gain;

    std::vector<double> oddTaps;
    // For count = 7 the centre is 3, and taps 0, 2, 4 and 6 are kept.
    for (int i = 0; i < count; ++i)
        if (i % 2 != h % 2)
            oddTaps.push_back (designTaps[(std::size_t) i] * gain);
    kernel.assign (FirKernel (oddTaps.data(), (std::uint32_t) oddTaps.size()));
    kernel.clearState();
    taps = StereoFirTaps (kernel.coefficients(), kernel.getTaps());
    historyLengths[0] = historyLengths[1] = (std::uint32_t) h + 1;
}
