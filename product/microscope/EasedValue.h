#pragma once

#include <cmath>

// A value that glides towards its target, one step per frame: each step covers the share
// 2^(-rate * t) of the remaining distance (t the smoothing clock, at most one second),
// limited to maxStep. Angles take the short way round.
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

    void step (double seconds)
    {
        const auto d = remaining();
        if (std::abs (d) > epsilon)
        {
            const auto move = d * std::exp2 (-rate * seconds);
            current += move > maxStep ? maxStep : (move < -maxStep ? -maxStep : move);
        }
    }

    bool isMoving() const { return snapped || std::abs (remaining()) > epsilon; }

    void setSmoothing (double newMaxStep, double newEpsilon, bool wraps, double newRate)
    {
        maxStep = newMaxStep;
        epsilon = newEpsilon;
        wrapsAngle = wraps;
        rate = newRate;
    }
};
