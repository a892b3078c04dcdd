/*
 * Produces the pickup's surface noise one stereo frame at a time by spreading table values out as
 * single-sample pulses, low-passing them and applying the shaping filter. The tables and their
 * anti-alias filters belong to the bank, while the shared frame counter and the shaping state are
 * kept here.
 */
#include "engine/playback/RecordedSurfaceNoise.h"

#include "engine/dsp/FilterDesign.h"
#include "engine/playback/PickupFilterBank.h"
#include "engine/dsp/PlaybackEqualiser.h"

#include <cmath>

namespace
{
constexpr int riaaEncodeToPlacement = 2;
} // namespace

void RecordedSurfaceNoise::prepare (PickupFilterBank& bank, double fs)
{
    for (auto* table : { &bank.noiseTableA, &bank.noiseTableB })
    {
        table->sampleRate = fs;
        table->antiAlias.resizeKeepingState (4);
        // A table without a rate keeps its old filter; read gives zeros for it.
        if (table->rate > 0.0)
            designChebyshev1LowPass (table->antiAlias, 0.4 * table->rate / fs);
    }
    designRiaaFilter (shaping, riaaEncodeToPlacement, fs);
}

void RecordedSurfaceNoise::reset (PickupFilterBank& bank) noexcept
{
    bank.noiseTableA.antiAlias.clearState();
    bank.noiseTableB.antiAlias.clearState();
    shaping.clearState();
    counter = 0;
    // -1 matches no position, so the first table value is not taken for a repeat.
    lastA = lastB = -1;
}

StereoFrame RecordedSurfaceNoise::process (PickupFilterBank& bank) noexcept
{
    StereoFrame x { read (bank.noiseTableA, lastA), read (bank.noiseTableB, lastB) };
    x.left = bank.noiseTableA.antiAlias.process (x.left);
    x.right = bank.noiseTableB.antiAlias.process (x.right);
    // Advances only after both reads, so the two tables are read at the same moment.
    if (++counter >= counterPeriod)
        counter = 0;
    shaping.process (x);
    return x;
}

double RecordedSurfaceNoise::read (NoiseTable& table, std::int64_t& lastPosition) const noexcept
{
    if (table.values.empty() || ! (table.rate > 0.0) || ! (table.sampleRate > 0.0))
        return 0.0;
    const auto position = static_cast<std::int64_t> (std::floor (static_cast<double> (counter) * table.rate / table.sampleRate));
    if (position == lastPosition)
        return 0.0;
    lastPosition = position;
    const auto index = static_cast<std::size_t> (position % static_cast<std::int64_t> (table.values.size()));
    // The gain makes up for the zeros between pulses: at four frames per table value, one frame
    // carries four times the value and three carry zero.
    return table.values[index] * (table.sampleRate / table.rate);
}
