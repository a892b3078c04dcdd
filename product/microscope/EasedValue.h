#pragma once

#include <cmath>

// A value that glides towards its target: each reference frame of 1/60 s covers the share
// 2^(-rate * t) of the remaining distance (t the smoothing clock, at most one second),
// limited to maxStep. A step is as long as the time since the last one, so a glide takes
// the same time at any frame rate. Angles take the short way round.
struct EasedValue
{
    double maxStep = 0.2;
    double target = 0.0;
    double epsilon = 1e-5;
    bool wrapsAngle = false;
    double rate = 3.040061868900999;
    double userValue = 0.0;
    double current = 0.0;
    bool snapped = false;

    // What is left to move: target - current, for angles within (-pi, pi].
    double remaining() const
    {
        if (! wrapsAngle)
            return target - current;
        constexpr double pi = 3.14159265358979323846;
        auto w = std::fmod (current - target + pi, 2.0 * pi) - pi;
        if (w < -pi)
            w += 2.0 * pi;
        return -w;
    }

    static constexpr double referenceFrameRate = 60.0;

    // One step over elapsedSeconds with the smoothing clock at clockSeconds.
    void glide (double clockSeconds, double elapsedSeconds)
    {
        const auto d = remaining();
        if (std::abs (d) <= epsilon)
            return;
        const auto frames = elapsedSeconds * referenceFrameRate;
        const auto move = d * (1.0 - std::pow (1.0 - std::exp2 (-rate * clockSeconds), frames));
        const auto limit = maxStep * frames;
        current += move > limit ? limit : (move < -limit ? -limit : move);
    }

    // Takes the target at once, keeping an angle's turns.
    void arrive() { current += remaining(); }

    bool isMoving() const { return snapped || std::abs (remaining()) > epsilon; }

    void setSmoothing (double newMaxStep, double newEpsilon, bool wraps, double newRate)
    {
        maxStep = newMaxStep;
        epsilon = newEpsilon;
        wrapsAngle = wraps;
        rate = newRate;
    }
};
