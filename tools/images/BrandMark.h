#pragma once

#include <juce_graphics/juce_graphics.h>

// The product mark: a lacquer disc whose spiral groove a cutting stylus is writing.
// Both parts fit a square; drawn together they make the mark.
namespace BrandMark
{
juce::Path createDisc (juce::Rectangle<float> square);
juce::Path createStylus (juce::Rectangle<float> square);

// The product's accent colour, the lit blue of the interface.
const juce::Colour accent { 0xff50bfef };
} // namespace BrandMark
