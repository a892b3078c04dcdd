#pragma once

#include <cmath>

#include <juce_core/juce_core.h>

// A linear glide of one parameter's value over a fixed time, counted in samples.
struct ValueRamp
{
    double lengthSeconds = 0.1;
    double sampleRate = 44100.0;
    bool running = false;
    int stepPosition = 0;
    int stepCount = 4410;
    double stepReciprocal = 1.0 / 4410.0;
    double increment = 0.0;
    double currentValue = 0.0;
    double targetValue = 0.0;

    // Counts the ramp's length in samples of newSampleRate (a finite rate above 0).
    void resize (double newSampleRate)
    {
        sampleRate = newSampleRate;
        stepCount = (int) juce::jlimit (1.0, (double) maximumSteps, std::ceil (lengthSeconds * newSampleRate));
        stepReciprocal = 1.0 / stepCount;
    }

    // Ends the ramp where it was heading.
    void stop()
    {
        running = false;
        stepPosition = 0;
        increment = 0.0;
        currentValue = targetValue;
    }

    static constexpr int maximumSteps = 1 << 30;
};
