#pragma once

#include <juce_core/juce_core.h>

#include "product/processor/MarkerSet.h"

// The text form of side range and marker times, "h:mm:ss.mmm" with hours unpadded
// and a leading "-" for negative times. Texts written here read back as the same
// time to the millisecond.

// Largest magnitude a time text holds; larger times are written as this.
inline constexpr double maximumMarkerSeconds = 999999.0 * 3600.0 + 3599.999;

// 75.25 -> "0:01:15.250". Rounded to whole milliseconds first; a time that is not
// finite is written as 0.
juce::String formatMarkerTime (double seconds);

// Seconds of a time text. Reads "[-]h:m:s.fraction" from the start as far as the
// fields fit: a missing field counts 0, minutes and seconds must be below 60 and
// hours below a million, the fraction is decimal ("1.5" is 1.5 s), and a sign
// applies to the whole time. "2" is two hours; an empty text is 0.
double parseMarkerTime (const juce::String& text);

// Marker times in ascending order, separated by single spaces; empty for no markers.
juce::String formatMarkerList (const MarkerSet& markers);

// The times of a space-separated list; equal times are kept once.
MarkerSet parseMarkerList (const juce::String& text);
