/*
 * Raises the sample rate by running every branch over each input frame and interleaving the
 * results. The constructor deals the kernel out to the branches, checks whether the first is a
 * plain delay, and only then lays the taps out for running. process cuts its input into chunks,
 * which the branches read from one history filled downwards from position; both carry over between
 * calls.
 */
#include "engine/dsp/PolyphaseUpsampler.h"

#include "engine/dsp/InstructionSetVersions.h"

#include <algorithm>
#include <cmath>

// position is declared before the other members, so it is set by the time history and
// tapsPerBranch read it. It starts at length / phases rounded up.
PolyphaseUpsampler::PolyphaseUpsampler (const double* kernel, std::uint32_t length, std::uint32_t numPhases, double gain)
    : position (static_cast<int> ((length + std::max (numPhases, 1u) - 1) / std::max (numPhases, 1u))),
      history (firHistoryFrames (static_cast<std::uint32_t> (position))),
      tapsPerBranch (static_cast<std::uint32_t> (position)),
      kernelLength (length)
{
    const std::uint32_t phases = std::max (numPhases, 1u);
    const std::uint32_t longBranches = length % phases;
    branches.reserve (phases);
    std::vector<double> coefficients;
    for (std::uint32_t i = 0; i < phases; ++i)
    {
        // The first length % phases branches take one tap more: 10 taps over 4 phases give 3, 3, 2
        // and 2.
        const std::uint32_t count = length / phases + (i < longBranches ? 1 : 0);
        coefficients.resize (count);
        for (std::uint32_t k = 0; k < count; ++k)
            coefficients[k] = kernel[i + k * phases] * gain;
        branches.emplace_back (coefficients.data(), count);
    }
    // Must come before the taps are copied into branchTaps, since it may zero coefficients.
    detectPureDelay();
    branchTaps.reserve (phases);
    for (auto& branch : branches)
        branchTaps.emplace_back (branch.coefficients(), branch.getTaps());
}

void PolyphaseUpsampler::detectPureDelay()
{
    auto& first = branches.front();
    const std::uint32_t taps = first.getTaps();
    if (taps == 0)
    {
        pureDelay = true;
        centreTap = 0.0;
        return;
    }

    double* c = first.coefficients();
    const std::uint32_t centre = taps / 2;
    // The limit applies to coefficients already multiplied by gain.
    for (std::uint32_t k = 0; k < taps; ++k)
        if (k != centre && std::abs (c[k]) > 1e-10)
            return;

    pureDelay = true;
    centreTap = c[centre];
    for (std::uint32_t k = 0; k < taps; ++k)
        if (std::abs (c[k]) < 1e-10)
            c[k] = 0.0;
}

void PolyphaseUpsampler::process (const StereoFrame* in, StereoFrame* out, int c) noexcept
{
    // The history has room for headroom frames in front of its start.
    const int chunk = static_cast<int> (FirKernel::headroom);
    const int phases = static_cast<int> (branches.size());
    for (int done = 0; done < c; done += chunk)
        processChunk (in + done, out + done * phases, std::min (chunk, c - done));
}

void PolyphaseUpsampler::processChunk (const StereoFrame* in, StereoFrame* out, int c) noexcept
{
    runForInstructionSet ([this] (auto set, auto... chunk) __attribute__ ((always_inline)) { processChunkFor<set> (chunk...); }, in, out, c);
}

// Built for each instruction set: the same multiplies and adds in the same order (never
// fused), on wider registers.
template <InstructionSet set>
void PolyphaseUpsampler::processChunkFor (const StereoFrame* in, StereoFrame* out, int c) noexcept
{
    StereoFrame* h = historyStart();
    // Later frames go to lower addresses. With position at least 0 and c at most headroom, the
    // lowest index is -headroom.
    for (int i = 0; i < c; ++i)
        h[position - 1 - i] = in[i];

    // Each branch runs over all frames of the chunk at once, so that their dot products
    // can overlap. Input frame j's history starts j frames before the newest one's.
    const StereoFrame* newest = h + (position - 1);
    const auto phases = branches.size();
    StereoFrame y[FirKernel::headroom];
    for (std::size_t k = 0; k < phases; ++k)
    {
        if (k == 0 && pureDelay)
        {
            const int centre = static_cast<int> (branches[0].getTaps() / 2);
            for (int j = 0; j < c; ++j)
                y[j] = { centreTap * newest[centre - j].left, centreTap * newest[centre - j].right };
        }
        else
        {
            stereoFirSteppedDots<set> (branchTaps[k], newest, 1, c, y);
        }
        for (int j = 0; j < c; ++j)
            out[static_cast<std::size_t> (j) * phases + k] = y[j];
    }

    // Once position would turn negative, the latest g frames move up to h + g to make room again.
    // With g = 3, position = 1 and c = 2, h[-1] to h[1] go to h[3] to h[5] and position returns to
    // 3. The ranges cannot overlap, because the source ends below h + g.
    if (position < c)
    {
        const int g = static_cast<int> (tapsPerBranch);
        std::copy (h + (position - c), h + (position - c) + g, h + g);
        position = g;
    }
    else
    {
        position -= c;
    }
}
