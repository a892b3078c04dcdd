#pragma once

#include <cstdint>
#include <vector>

#include "engine/dsp/BiquadSection.h"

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

// Where a stylus tip of finite size rides on one modulated groove wall: the tip touches
// the wall where it comes closest, the arm meets the groove at a tracking angle that
// follows the radius, and the stylus flies when the wall falls away faster than it can
// follow. One tracer per channel: the left one rides wall side 0, the right one side 1.
class StylusTracer
{
public:
    // The largest contact window the history is sized for.
    static constexpr double maxContactHalfLength = 1.6970562748477143e-05;

    explicit StylusTracer (int wallSide);

    // Sizes the history for the largest window at the innermost radius and slowest speed
    // and designs the follower's low-pass.
    void prepare (double fs);

    // The stylus position for one groove value at radius r (m).
    double process (double grooveValue, double radius);

    // New geometry; the contact window is limited to the size the history holds.
    void setGeometry (const StylusGeometry& geometry);
    void setRetentionAccel (double metresPerSecondSquared)
    {
        retentionAccel = metresPerSecondSquared;
        updateFlightSteps();
    }

    // The disc speed: samples per revolution follow and the tip profile is rebuilt.
    void setRpm (double newRpm);

    // The tracking angle follows the arm geometry.
    void setAutomaticAngle();
    // A fixed tracking angle, limited to [-6, 6] degrees.
    void setManualAngle (double degrees);

    // Back in contact with the wall, follower state cleared.
    void resetFollower();
    // The history zeroed as well: a silent groove under a stylus in contact.
    void clearState();

    // Samples of history: the tracer delays its centre by windowLength()/2.
    int windowLength() const { return (int) historyLength; }
    // Half-width o of the contact search (2o + 1 taps) at the radius of the last profile.
    int searchHalfWidth() const { return halfWidth; }

    const StylusGeometry& getGeometry() const { return geometry; }
    double angleDegrees() const { return angleDeg; }
    bool isInContact() const { return inContact; }
    double getRpm() const { return rpm; }
    double getSamplesPerRevolution() const { return samplesPerRevolution; }

private:
    struct TracePoint
    {
        double first = 0.0, second = 0.0;
    };

    void updateAngle (double radius);
    void buildProfile (double radius);
    int halfWidthAt (double arcPerSample) const;
    double arcPerSample (double radius) const;
    void updateFlightSteps();
    double historyAtAge (std::uint32_t age) const { return history[writeIndex + historyLength - 1 - age]; }
    double searchContact (int o);
    double refine (const double* wall, int winner, int o, double w) const;
    double follow (double w);

    StylusGeometry geometry;
    double sampleRate = 0.0;
    double rpm = 33.333333333333336;
    double samplesPerRevolution = 33.333333333333336;
    bool autoAngle = true;
    // The window's groove values, each stored at i and i + length: every window reads
    // consecutive values without wrapping.
    std::vector<double> history;
    std::uint32_t historyLength = 0, writeIndex = 0;
    std::vector<TracePoint> tipProfile; // (shear from the tracking angle, tip height)
    double profileRadius = 0.0;
    int halfWidth = 0;
    bool angleDirty = false;
    double cosAngle = 1.0, sinAngle = 0.0, angleDeg = 0.0;
    int wallSide = 0;
    double retentionAccel = 1000.0;
    double stepTime = 0.0, speedStep = 0.0, fallStep = 0.0; // per sample of a flight

    double y1 = 0.0, y2 = 0.0, flightPos = 0.0, flightVel = 0.0;
    bool inContact = true;
    BiquadSection lowPass;
};
