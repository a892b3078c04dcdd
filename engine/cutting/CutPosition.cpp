/*
 * Decides per block whether the model resets, seeks, runs or stays silent, then moves its clock
 * past the block. start() compares the host position with the one advance() left behind, so it has
 * to come first. Manual mode ignores the transport and measures groove consumption over whole
 * revolutions.
 */
#include "engine/cutting/CutPosition.h"

#include <cmath>
#include <cstdlib>

CutPosition::Start CutPosition::start (std::int64_t samplePosition, bool playing, bool manualMode, bool sideChanged) noexcept
{
    if (manualMode)
        return Start::run;
    if (! playing)
    {
        wasPlaying = false;
        return Start::silent;
    }
    Start action = Start::run;
    if (! wasPlaying)
    {
        modelPosition = samplePosition;
        action = Start::reset;
    }
    else if (std::llabs (samplePosition - modelPosition) >= seekDistance || sideChanged)
    {
        action = Start::seek;
    }
    wasPlaying = true;
    return action;
}

void CutPosition::advance (std::int64_t samplePosition, int n, bool manualMode, double grooveRadius,
                           const CutSide& side, double sampleRate) noexcept
{
    if (! manualMode)
    {
        // Taken from the host rather than accumulated, so jumps below seekDistance cannot add up
        // to a seek.
        modelPosition = samplePosition + n;
        return;
    }
    const auto spr = static_cast<std::int64_t> (side.samplesPerRevolution);
    // Guards the divisions by spr below; counting still goes on.
    if (spr <= 0)
    {
        manualSamplePosition += n;
        return;
    }
    const std::int64_t r0 = manualSamplePosition / spr;
    manualSamplePosition += n;
    measure (r0, manualSamplePosition / spr, spr, grooveRadius, side, sampleRate);
}

void CutPosition::clearManual() noexcept
{
    manualSamplePosition = 0;
    captureRevolution = firstMeasuredRevolution;
    captureRadius = manualConsumption = manualCapacitySeconds = 0.0;
}

void CutPosition::measure (std::int64_t r0, std::int64_t r1, std::int64_t spr, double grooveRadius, const CutSide& side,
                           double sampleRate) noexcept
{
    if (r0 < captureRevolution && captureRevolution <= r1)
        captureRadius = grooveRadius;
    // Results change only when a block enters a later revolution, so k spans at least one.
    if (r1 == r0 || r1 <= captureRevolution)
        return;

    const double d = std::abs (grooveRadius - captureRadius);
    const auto k = static_cast<double> (manualSamplePosition - captureRevolution * spr);
    const double span = side.outerRadius - side.innerRadius;
    // A side without span or length has no consumption to measure.
    if (span <= 0.0 || k <= 0.0)
        return;
    // For a 1000 s side spanning 0.0863 m, moving 0.000863 m in 10 s gives consumption 1000 * 0.01
    // / 10 = 1 and capacity 1000 s.
    manualConsumption = static_cast<double> (side.endSample - side.beginSample) * d / k / span;
    manualCapacitySeconds = d != 0.0 ? span * (k / sampleRate) / d : 0.0;
}
