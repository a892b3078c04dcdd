#pragma once

#include "product/widgets/MeterZone.h"

class LevelMeterComponent;

// The scales and colour zones that the product editor gives its lathe meters. The width
// and pitch meters always take micrometres, so every tick position and range of theirs is
// in micrometres whatever unit the labels show; the velocity meter takes cm/s.
namespace lathemeters
{
struct Scale
{
    juce::String title, unit;
    juce::Array<float> minorTicks, majorTicks, labelPositions;
    juce::StringArray labels;
    float low = 0.0f, high = 0.0f;
};

// The stereo meter's ticks, without title or unit; the meter derives its range (-1 to 1)
// from them with setTicks.
const Scale& stereo();

const Scale& widthMetric();
const Scale& widthImperial();
const Scale& velocity();
const Scale& pitchDistanceMetric();
const Scale& pitchDistanceImperial();
const Scale& pitchLinesMetric();
const Scale& pitchLinesImperial();

// The zones of the temperature box (°C), the head current boxes (A), the THD and SNR
// boxes (dB) and the stereo meter. They live as long as the process.
const MeterZone& temperatureZone();
const MeterZone& currentZone();
const MeterZone& distortionZone();
const MeterZone& stereoZone();

// Gives the editor's output level meter its range (-30.1 to 18 dB), insets at the UI
// scale, bar widths, colours and over-range thresholds, then lays it out. The owner sets
// the scale and bounds first.
void configureOutputLevelMeter (LevelMeterComponent& meter, float scale);
} // namespace lathemeters
