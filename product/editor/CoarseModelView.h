#pragma once

#include <array>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "product/microscope/CoarseModelPoint.h"
#include "product/processor/CoarsePlacementModel.h"

// What the disc-statistics view shows of a side's coarse model: one record per point for
// the microscope, and four series (excursion, width, velocity, land) for the page, each
// normalised to its peak.
namespace CoarseModelView
{
constexpr double pointRate = 195.0;

// Revolutions per minute by the DiscSpeedRPM index.
double rpmForSpeedIndex (int index);
// Coarse points per revolution: floor(60 / rpm x 195 + 0.5).
int pointsPerRevolution (double rpm);
// The nominal groove width in metres for the width preset and unit system.
double nominalGrooveWidth (bool deep, bool imperial);

struct Result
{
    std::vector<CoarseModelPoint> points;
    juce::AudioBuffer<float> series;
    std::array<float, 4> scales { 1.0f, 1.0f, 1.0f, 1.0f };
};

// Fills result from the model's valid points; window: points per revolution.
void build (const CoarsePlacementModel& model, int window, Result& result);
} // namespace CoarseModelView
