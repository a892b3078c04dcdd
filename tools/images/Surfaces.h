#pragma once

#include <juce_graphics/juce_graphics.h>

// Finishes shared by the pictures. Every random pattern comes from the seed it is given,
// so the generator writes the same files on every run.
namespace Surfaces
{
// Adds a brightness offset (in 8-bit levels) to every pixel of the area; alpha stays.
void shade (juce::Image& image, juce::Rectangle<int> area, const std::function<float (int x, int y)>& offsetAt);

// Brushed metal with horizontal strokes: a streak per row plus a slow swell along it.
void brushHorizontally (juce::Image& image, juce::Rectangle<int> area, float levels, juce::int64 seed);

// Brushing that runs round a centre, as on a turned platter; the ellipse maps the circle
// onto a stretched image.
void brushCircularly (juce::Image& image, juce::Rectangle<float> ellipse, float levels, juce::int64 seed);

// Fine per-pixel grain, also the dither that keeps soft gradients from banding.
void addGrain (juce::Image& image, juce::Rectangle<int> area, float levels, juce::int64 seed);

// A recessed panel: a darker floor, an inner shadow under its top edge, a dark rim and a
// light lower lip, as machined into the surface.
void paintWell (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour floor);

// Darkens towards the corners.
void paintVignette (juce::Graphics& g, juce::Rectangle<float> area, float strength);
} // namespace Surfaces
