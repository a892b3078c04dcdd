#pragma once

#include <cstdint>
#include <vector>

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/StereoFrame.h"
#include "engine/dsp/StereoLanes.h"

// Arm and tip of a pickup as the tracer sees them (metres and degrees).
struct StylusGeometry
{
    double tipLength = 1.8e-5;                          // half-axis of the tip along the groove
    double tipRadius = 1.8e-5;                          // height scale of the tip profile
    double contactHalfLength = 1.2727922061357856e-05;  // half-length of the contact window
    double armLength = 0.22;                            // effective length of the pivoted arm
    double overhang = 0.01;
    double offsetAngle = 20.0;
};

// Where the two stylus tips of finite size ride on the two modulated groove walls: a tip
// touches its wall where the wall comes closest, the arm meets the groove at a tracking
// angle that follows the radius, and a tip flies when its wall falls away faster than it
// can follow. The left tip rides wall side 0, the right one wall side 1. The two are traced
// side by side, one in each lane of a register, each with the arithmetic of a tip alone.
class StylusTracer
{
public:
    // The largest contact window the history is sized for.
    static constexpr double maxContactHalfLength = 1.6970562748477143e-05;

    StylusTracer();

    // Sizes the history for the largest window at the innermost radius and slowest speed
    // and designs the follower's low-pass.
    void prepare (double fs);

    // The tips' positions for n (left, right) pairs of wall values at their radii (m); out
    // may be walls.
    void process (const StereoFrame* walls, const double* radius, StereoFrame* out, int n) noexcept;

    // New geometry; the contact window is limited to the size the history holds.
    void setGeometry (const StylusGeometry& geometry);
    // The acceleration (m/s^2) with which each tip returns to its wall.
    void setRetentionAccel (double left, double right);

    // The disc speed: samples per revolution follow and the tip profile is rebuilt.
    void setRpm (double newRpm);

    // The tracking angle follows the arm geometry.
    void setAutomaticAngle();
    // A fixed tracking angle, limited to [-6, 6] degrees.
    void setManualAngle (double degrees);

    // Back in contact with the walls, follower state cleared.
    void resetFollower();
    // The history zeroed as well: a silent groove under styli in contact.
    void clearState();

    // Samples of history: the tracer delays its centre by windowLength()/2.
    int windowLength() const { return (int) historyLength; }
    // Half-width o of the contact search (2o + 1 taps) at the radius of the last profile.
    int searchHalfWidth() const { return halfWidth; }

    const StylusGeometry& getGeometry() const { return geometry; }
    double angleDegrees() const { return angleDeg; }
    bool isAngleAutomatic() const { return autoAngle; }
    // Whether the tip on wall side 0 (left) or 1 (right) touches its wall.
    bool isInContact (int side) const { return follower.contact[side] != 0.0; }
    double getRpm() const { return rpm; }
    double getSamplesPerRevolution() const { return samplesPerRevolution; }

private:
    // Per lane: the low-pass's history (y1 and y2 the last two low-passed positions), the
    // flight, and 1 while the tip touches its wall, else 0. The flight's values are only read
    // in flight, and every lift-off sets them.
    struct Follower
    {
        StereoLanes x1 {}, x2 {}, y1 {}, y2 {}, flightPos {}, flightVel {};
        StereoLanes contact { 1.0, 1.0 };
    };

    void updateAngle (double radius);
    void buildProfile (double radius);
    int halfWidthAt (double arcPerSample) const;
    double arcPerSample (double radius) const;
    void updateFlightSteps();
    // What the follower steps with: its low-pass and, per sample of a flight, the time and
    // per lane the speed and fall towards the lane's wall.
    struct Steps
    {
        BiquadCoefficients lowPass;
        double time = 0.0;
        StereoLanes speed {}, fall {};
    };

    bool needsProfile (double radius) const noexcept;
    int runEnd (const double* radius, int i, int n) const noexcept;
    template <typename Lanes>
    [[gnu::always_inline]] inline void traceRuns (const StereoFrame* walls, const double* radius, StereoFrame* out, int n) noexcept;
    template <typename Lanes>
    [[gnu::always_inline]] inline void traceRun (const StereoFrame* walls, StereoFrame* out, int n, Follower& f) noexcept;
    StereoFrame* writeGroup (const StereoFrame* walls, int g) noexcept;
    static StereoLanes follow (const Steps& steps, StereoLanes w, Follower& f) noexcept;

    StylusGeometry geometry;
    double sampleRate = 0.0;
    double rpm = 33.333333333333336;
    double samplesPerRevolution = 33.333333333333336;
    bool autoAngle = true;
    // The (left, right) wall values times wallSign, oldest first, the newest at writeIndex - 1:
    // every window reads consecutive values, and the windows of a group of samples read
    // side by side. When the end is reached, the last historyLength - 1 move to the start.
    std::vector<StereoFrame> history;
    std::uint32_t historyLength = 0, writeIndex = 0;
    // Per offset from the window's centre: the shear from the tracking angle times wallSign
    // per lane, once for each sample of a group, and the tip's height.
    std::vector<StereoFrame> tipShear;
    std::vector<double> tipHeight;
    double profileRadius = 0.0;
    int halfWidth = 0;
    bool angleDirty = false;
    double cosAngle = 1.0, sinAngle = 0.0, angleDeg = 0.0;
    double retentionAccel[2] = { 1000.0, 1000.0 };
    Steps steps;
    Follower follower;
};
