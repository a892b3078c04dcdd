#pragma once

#include "engine/cutting/CutSide.h"

#include <cstdint>

// The model's place in time. In sync mode it follows the host transport: it starts with a
// reset, continues while the host plays on, and seeks after a jump or a side change. In
// manual mode it counts its own samples and measures how fast the groove moves inwards.
class CutPosition
{
public:
    enum class Start
    {
        silent, // sync mode, transport stopped: the block is not cut
        reset,  // the transport has just started
        seek,   // the host jumped, or another side is selected
        run
    };

    // What the block starting at samplePosition needs before it is cut.
    Start start (std::int64_t samplePosition, bool playing, bool manualMode, bool sideChanged) noexcept;

    // Moves past a block of n frames; in manual mode measures the consumption once per
    // revolution from grooveRadius.
    void advance (std::int64_t samplePosition, int n, bool manualMode, double grooveRadius, const CutSide& side,
                  double sampleRate) noexcept;

    // Starts the manual count and its measurement from zero.
    void clearManual() noexcept;

    static constexpr std::int64_t seekDistance = 4096;

    bool wasPlaying = false;
    std::int64_t modelPosition = 0;
    std::int64_t manualSamplePosition = 0;
    // The revolution that starts the measurement: the first, over which a blank groove
    // ramps in, is skipped.
    static constexpr std::int64_t firstMeasuredRevolution = 1;
    std::int64_t captureRevolution = firstMeasuredRevolution;
    double captureRadius = 0.0;
    double manualConsumption = 0.0;     // of the side, per the measured rate
    double manualCapacitySeconds = 0.0; // of the side at the measured rate

private:
    void measure (std::int64_t r0, std::int64_t r1, std::int64_t spr, double grooveRadius, const CutSide& side,
                  double sampleRate) noexcept;
};
