#pragma once

#include <juce_core/juce_core.h>

// What the time setup says about a side's span when it cannot be confirmed: a side lasts
// longer than a second and less than 35 minutes. Beside "Ok" goes the short note, two
// lines of at most 12 characters (the room there is 82 pixels wide at 100 %); the tip
// of "Ok" and of the disc statistics button says why and which times would be accepted.
// A side that the disc model finds too long for the disc gets the longest side that fits.
struct SideSpanNote
{
    static constexpr double shortest = 1.0, longest = 2100.0;

    static bool isConfirmable (double length) { return length > shortest && length < longest; }

    // usedFraction is the share of the disc's groove band the side fills (above 1 when it
    // does not fit; 0 when not known); disc names its size and speed ("12\", 33 1/3 rpm").
    static SideSpanNote describe (double begin, double end, double usedFraction, const juce::String& disc);

    juce::String note, tip; // both empty when there is nothing to say
};
