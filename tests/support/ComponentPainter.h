#pragma once

#include <functional>
#include <initializer_list>

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// The UI scales every editor must be right at.
inline constexpr float uiScales[] = { 1.0f, 1.25f, 1.5f };

// Paints a component (and its children) into an ARGB image of its size, on a
// transparent or given background.
juce::Image paintComponent (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack);

// Paints whatever draw does into an ARGB image of the given size.
juce::Image paintInto (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                       juce::Colour background = juce::Colours::transparentBlack);

// One pixel expected at (x, y), each channel within tolerance.
struct PixelProbe
{
    int x, y;
    juce::Colour expected;
    int tolerance = 2;
};

// Checks each probe with gtest expectations, naming the probe that fails.
void expectPixels (const juce::Image& image, std::initializer_list<PixelProbe> probes);

// True when every channel of a and b differs by at most tolerance.
bool coloursClose (juce::Colour a, juce::Colour b, int tolerance);

// Saves an image as PNG for a human to look at when a test fails or a gallery is made.
void saveImage (const juce::Image& image, const juce::File& file);
} // namespace testsupport
