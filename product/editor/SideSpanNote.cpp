/*
 * Composes the messages for a side whose span is out of range or overfills the disc. The two
 * conditions are tested separately and may both hold: the short note then keeps the span message,
 * while the tip carries both explanations on separate lines.
 */
#include "product/editor/SideSpanNote.h"

#include <cmath>

#include "product/processor/MarkerTime.h"

namespace
{
juce::String spanTip (double begin, double end)
{
    const double length = end - begin;
    const auto lengthText = "The side lasts " + formatMarkerTime (length) + "; ";
    if (length <= SideSpanNote::shortest)
        return lengthText + "a side must last longer than 1 second. Set its end after "
             + formatMarkerTime (begin + SideSpanNote::shortest) + ".";
    // For a side from 100 to 2300 s the end must come before 2200 s, or the start after 200 s.
    return lengthText + "a side must last less than 35 minutes, whatever the disc. Set its end before "
         + formatMarkerTime (begin + SideSpanNote::longest) + " or its start after "
         + formatMarkerTime (end - SideSpanNote::longest) + ".";
}

juce::String capacityTip (double length, double usedFraction, const juce::String& disc)
{
    // Takes usage as proportional to length: 1200 s at 1.5 times the disc's room gives 800 s.
    const auto fits = formatMarkerTime (length / usedFraction);
    return "At this groove pitch the disc (" + disc + ") holds about " + fits + " of the side: a larger disc, a "
         + "slower speed or a side of at most " + fits + " would fit.";
}
} // namespace

SideSpanNote SideSpanNote::describe (double begin, double end, double usedFraction, const juce::String& disc)
{
    const double length = end - begin;
    // Guards the division in capacityTip: a usage that is unknown (0), NaN or infinite gives no
    // disc message.
    const bool overDisc = std::isfinite (usedFraction) && usedFraction > 1.0 && length > 0.0;
    SideSpanNote result;

    if (! isConfirmable (length))
    {
        result.note = length <= shortest ? "Too short:\nover 1 s" : "Too long:\nunder 35:00";
        result.tip = spanTip (begin, end);
    }
    if (overDisc)
    {
        if (result.note.isEmpty())
            result.note = "Too long for\nthe disc";
        result.tip = (result.tip.isEmpty() ? juce::String() : result.tip + "\n") + capacityTip (length, usedFraction, disc);
    }
    return result;
}
