#pragma once

#include <juce_core/juce_core.h>

// The maker's addresses, from the build settings.
namespace MakerPages
{
juce::String productPage();
juce::String manual();
juce::String bugReport();
juce::String facebook();
juce::String twitter();
juce::String supportMailbox();
// No tutorial is published: the button opens nothing.
juce::String videoTutorial();
} // namespace MakerPages
