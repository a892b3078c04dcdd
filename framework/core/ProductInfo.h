#pragma once

#include <juce_core/juce_core.h>

// What the framework needs to know about the product that uses it. The framework
// itself names no product: the product hands one of these to everything that
// touches its files.
struct ProductInfo
{
    // The product's display name; its settings file is this name followed by ".conf".
    juce::String productName;

    // The maker's word: the data folder's name and the root tag of every settings file.
    juce::String makerName;

    juce::String settingsFileName() const { return productName + ".conf"; }
};
