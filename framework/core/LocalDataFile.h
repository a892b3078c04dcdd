#pragma once

#include <juce_core/juce_core.h>

#include "framework/core/ProductInfo.h"

// The maker's data folder (the user's application-data folder + the maker's name)
// + "/" + name; with an empty name the folder itself, without a trailing "/".
juce::String getLocalDataFile (const ProductInfo& product, const juce::String& name);

// The one text format every settings file is written with: XML header with
// encoding "UTF-8", lines wrapped at 255 characters, "\r\n" line ends, no DTD.
const juce::XmlElement::TextFormat& settingsTextFormat();
