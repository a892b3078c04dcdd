#pragma once

#include <array>

#include "framework/core/HistoryEntry.h"
#include "product/processor/MarkerSet.h"
#include "product/processor/ProductParameters.h"

// String-state keys that mirror the selected side in the live state.
namespace SideStringKeys
{
inline const juce::String begin ("project_begin_time_sec"), end ("project_end_time_sec"), markers ("markers");
}

// One explicit disc side: its span on the host timeline (seconds), its track markers
// and the normalised values of the side parameters (indexed by parameter index;
// only SideParameterIndices are used).
struct DiscSideEntry
{
    double begin = 0.0;
    double end = 0.0;
    MarkerSet markers;
    std::array<float, ProductParameters::count> values {};
};

// The side's span and markers as the three string-state texts.
StringStateMap sideToStringStates (const DiscSideEntry& side);

// Sets the side's begin, end or markers from its string-state text; other keys are
// ignored.
void applyStringStateToSide (DiscSideEntry& side, const juce::String& key, const juce::String& value);
