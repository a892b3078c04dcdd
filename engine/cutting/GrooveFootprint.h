#pragma once

#include "engine/dsp/DelayLine.h"

// Widens the recorded groove edges by the footprint of the cutting stylus along the groove:
// each sample's cut is carved into the edges of the samples just before it, and the three
// lines return the edges and radius delayed by the footprint's length.
struct GrooveFootprint
{
    double minRadius = 0.048;          // m
    double maxWidth = 0.00015;         // m
    double maxSpread = 7.5e-05;        // m
    double rpm = 16.666666666666668;   // the slowest speed sizes the lines
    double sampleRate = 0.0;
    double samplesPerRevolution = 0.0;
    DelayLine innerLine, outerLine, radiusLine;
    bool restart = false;

    // Sizes the lines to the samples that maxSpread of groove takes at the innermost radius
    // at the slowest speed.
    void prepare (double fs);

    // Samples per revolution at the disc speed (never slower than the rpm field).
    void setDiscSpeed (double discRpm);

    // Replaces the three values with their delayed, widened versions; radius is first
    // raised to minRadius.
    void process (double& inner, double& outer, double& radius) noexcept;

    // The same for n frames in order.
    void process (double* inner, double* outer, double* radius, int n) noexcept;

    // n frames cut at one radius (raised to minRadius); the delayed radius is dropped.
    void processAtRadius (double* inner, double* outer, double radius, int n) noexcept;

    // Delays the two edges and feeds radius without carving (the cutter is lifted); the
    // delayed radius is dropped.
    void passThrough (double& inner, double& outer, double radius) noexcept;

    std::uint32_t getLineLength() const noexcept { return radiusLine.getLength(); }

private:
    void processFrames (double* inner, double* outer, double* radius, double fixedRadius, bool atFixedRadius, int n) noexcept;
    // Frames up to the end of the lines, which do not wrap within them.
    template <bool atFixedRadius>
    void cutRun (double* inner, double* outer, double* radius, double fixedRadius, std::uint32_t run) noexcept;
    void refillIfRestarting (double inner, double outer, double radius) noexcept;
};
