/*
 * Checks the conversion between seconds and h:mm:ss.mmm text through tables of inputs and expected
 * results. Each direction is tested alone, then both chained, then space-separated lists held in a
 * MarkerSet. The tests share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "product/processor/MarkerTime.h"

namespace
{
struct FormatCase
{
    double seconds;
    const char* text;
};

struct ParseCase
{
    const char* text;
    double seconds;
};
} // namespace

TEST (MarkerTime, FormatsTable)
{
    // Rounding to milliseconds has to carry into the higher fields: 59.9996 is 60000 ms, so a
    // minute, not 60.000 seconds. A negative time that rounds to zero loses its sign.
    const FormatCase cases[] {
        { 75.25, "0:01:15.250" },
        { -1.5, "-0:00:01.500" },
        { 0.0, "0:00:00.000" },
        { 90000.0, "25:00:00.000" },
        { 59.9996, "0:01:00.000" },
        { 1.9996, "0:00:02.000" },
        { -0.0004, "0:00:00.000" },
        { std::numeric_limits<double>::quiet_NaN(), "0:00:00.000" },
        { 1.0e300, "999999:59:59.999" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatMarkerTime (c.seconds), c.text) << c.seconds;
}

TEST (MarkerTime, ParsesTable)
{
    // Unreadable text gives 0.0, which a caller can't tell from a marker at zero.
    const ParseCase cases[] {
        { "0:01:15.250", 75.25 },
        { "0:00:03.5", 3.5 },           // decimal fraction
        { "0:00:01.005", 1.005 },
        { "2", 7200.0 },                // the first field is hours
        { "", 0.0 },
        { "-0:00:01.500", -1.5 },       // the sign applies to the whole time
        { "0:05", 300.0 },
        { "0:00:10.000abc", 10.0 },
        { "abc", 0.0 },
        { "1:60:00.000", 3600.0 },      // minutes out of range: read up to there
        { "0:01:75.000", 60.0 },
        { "99999999999999999999:00:00.000", 0.0 }, // hours beyond the range
        { "25:00:00.000", 90000.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (parseMarkerTime (c.text), c.seconds, 1.0e-9) << c.text;
}

TEST (MarkerTime, WrittenTimesReadBackToTheMillisecond)
{
    // The text keeps whole milliseconds only, so 3599.9994 is expected back as 3599.999.
    for (const double t : { 0.0, 0.001, 1.9996, 59.9996, 75.25, 3599.9994, -1.5, -7322.123, 90000.0, 123456.789 })
        EXPECT_NEAR (parseMarkerTime (formatMarkerTime (t)), std::round (t * 1000.0) / 1000.0, 1.0e-9) << t;
}

TEST (MarkerTime, MarkerListsKeepEqualTimesOnceInOrder)
{
    const auto markers = parseMarkerList ("0:00:10.000 0:00:05.000 0:00:10.000");
    // Whole seconds are exact in a double, so this comparison needs no tolerance.
    EXPECT_EQ (markers, (MarkerSet { 5.0, 10.0 }));
    EXPECT_EQ (formatMarkerList (markers), "0:00:05.000 0:00:10.000");
    EXPECT_TRUE (parseMarkerList ("").empty());
    EXPECT_EQ (formatMarkerList ({}), "");
}
