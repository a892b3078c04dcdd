/*
 * Converts a side's begin, end and markers to and from their string-state texts, using the same
 * three keys both ways.
 */
#include "product/processor/DiscSideEntry.h"

#include "product/processor/MarkerTime.h"

StringStateMap sideToStringStates (const DiscSideEntry& side)
{
    return { { SideStringKeys::begin, formatMarkerTime (side.begin) },
             { SideStringKeys::end, formatMarkerTime (side.end) },
             { SideStringKeys::markers, formatMarkerList (side.markers) } };
}

void applyStringStateToSide (DiscSideEntry& side, const juce::String& key, const juce::String& value)
{
    // Only the field named by the key changes, so a span is restored by one call per key.
    if (key == SideStringKeys::begin)
        side.begin = parseMarkerTime (value);
    else if (key == SideStringKeys::end)
        side.end = parseMarkerTime (value);
    else if (key == SideStringKeys::markers)
        side.markers = parseMarkerList (value);
}
