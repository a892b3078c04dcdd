#pragma once

#include <map>

#include <juce_core/juce_core.h>

// One disc side's figures for the disc report, by key ("disc_side", "disc_speed",
// "content_duration", "marker_1_time", ...); values are display texts.
using DiscReportValues = std::map<juce::String, juce::String>;

// "mm:ss.mmm" with total minutes (not wrapped at 60) and a leading "-" for negative
// times: 75.25 -> "01:15.250". A time that is not finite is written as 0.
juce::String formatShortTime (double seconds);
