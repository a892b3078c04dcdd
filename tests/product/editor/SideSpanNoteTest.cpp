/*
 * Checks the short note and the longer tip given for a side's span, case by case from a table.
 * Both are empty when the span is acceptable.
 */
#include <gtest/gtest.h>

#include "product/editor/SideSpanNote.h"

TEST (SideSpanNote, SaysWhyASpanCannotBeConfirmedAndWhichTimesWould)
{
    const juce::String disc ("12\", 33 1/3 rpm");
    const struct
    {
        // Begin and end are in seconds. The disc holds the span divided by used once that exceeds
        // 1: 1800 s at 1.25 gives 1440 s, or 0:24:00.
        double begin, end, used;
        const char* note;
        // Both limits are exclusive, so exactly 2100 s and exactly 1 s are refused. For 120 to
        // 2400 the end must come before 120 + 2100 = 2220 s (0:37:00), or the start after 2400 -
        // 2100 = 300 s (0:05:00).
        const char* tip;
    } cases[] = {
        { 0.0, 600.0, 0.5, "", "" },
        { 0.0, 600.0, 0.0, "", "" },
        { 0.0, 2100.0, 0.0, "Too long:\nunder 35:00",
          "The side lasts 0:35:00.000; a side must last less than 35 minutes, whatever the disc. Set its end before "
          "0:35:00.000 or its start after 0:00:00.000." },
        { 120.0, 2400.0, 0.0, "Too long:\nunder 35:00",
          "The side lasts 0:38:00.000; a side must last less than 35 minutes, whatever the disc. Set its end before "
          "0:37:00.000 or its start after 0:05:00.000." },
        { 120.0, 121.0, 0.0, "Too short:\nover 1 s",
          "The side lasts 0:00:01.000; a side must last longer than 1 second. Set its end after 0:02:01.000." },
        { 0.0, 1800.0, 1.25, "Too long for\nthe disc",
          "At this groove pitch the disc (12\", 33 1/3 rpm) holds about 0:24:00.000 of the side: a larger disc, a "
          "slower speed or a side of at most 0:24:00.000 would fit." },
        { 0.0, 2100.0, 1.5, "Too long:\nunder 35:00",
          "The side lasts 0:35:00.000; a side must last less than 35 minutes, whatever the disc. Set its end before "
          "0:35:00.000 or its start after 0:00:00.000.\nAt this groove pitch the disc (12\", 33 1/3 rpm) holds about "
          "0:23:20.000 of the side: a larger disc, a slower speed or a side of at most 0:23:20.000 would fit." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.begin) + " - " + juce::String (c.end));
        const auto said = SideSpanNote::describe (c.begin, c.end, c.used, disc);
        EXPECT_EQ (said.note, c.note);
        EXPECT_EQ (said.tip, c.tip);
    }
}
