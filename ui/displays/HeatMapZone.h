#pragma once

#include <juce_graphics/juce_graphics.h>

// The colouring rule of one quantity: five band edges in the quantity's unit (ascending in
// use) and the colours below, between and above the bands. The microscope holds one per
// quantity; the waveform and the histograms colour with the same records.
struct HeatMapZone
{
    float t0 = 0.0f, t1 = 0.0f, t2 = 0.0f, t3 = 0.0f, t4 = 0.0f;
    juce::Colour coldColour { 0xffffffff }, normalColour { 0xffffffff }, hotColour { 0xffffffff };
};
