/*
 * Checks conversion and formatting of metric values for display in metric or imperial units. The
 * kind selects factor, unit text and decimals, and a kind that is not known passes the value
 * through one to one with an empty unit text. The number of imperial decimals is derived from the
 * metric one, so callers give only the metric count.
 */
#include <gtest/gtest.h>

#include "product/processor/DistanceUnits.h"

namespace
{
// The value is in metric units and decimals is the metric count, also in rows that expect imperial
// text.
struct FormatCase
{
    int kind, decimals;
    bool imperial, withUnit;
    double value;
    const char* expected;
};

// Decodes the bytes as UTF-8, which the plain const char* constructor of juce::String does not do:
// it expects ASCII.
juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

TEST (DistanceUnitsTest, FormatsInBothUnitSystems)
{
    // Some rows worked out: 10 R/mm is 254 per inch, shown in hundreds as 2.54; 40 cm/s / 2.54 is
    // 15.748, rounded to 15.75; 60 degrees Celsius is 60 x 1.8 + 32 = 140 Fahrenheit. At zero
    // metric decimals 15 micrometres still shows as 0.59 mil, since a whole number of mils would
    // be too coarse.
    const FormatCase cases[] = {
        { Micrometres, 1, false, true, 100.0, "100.0 \xce\xbcm" },
        { Micrometres, 1, true, true, 100.0, "3.94 mil" },
        { Micrometres, 0, false, true, 15.0, "15 \xce\xbcm" },
        { Micrometres, 0, true, true, 15.0, "0.59 mil" },
        { RevolutionsPerMillimetre, 1, false, true, 10.0, "10.0 R/mm" },
        { RevolutionsPerMillimetre, 1, true, true, 10.0, "2.54 LPIx100" },
        { Centimetres, 1, false, true, 30.0, "30.0 cm" },
        { Centimetres, 1, true, true, 30.0, "11.8 inch" },
        { Millimetres, 1, true, true, 25.4, "1.00 inch" },
        { CentimetresPerSecond, 1, true, true, 40.0, "15.75 IPS" },
        { DegreesCelsius, 1, false, true, 60.0, "60.0 \xc2\xb0" "C" },
        { DegreesCelsius, 1, true, true, 60.0, "140.0 \xc2\xb0" "F" },
        { DegreesCelsius, 0, true, false, 60.0, "140" },
        // A negative value that rounds to zero never prints a sign.
        { Micrometres, 1, false, false, -0.04, "0.0" },
        { Micrometres, 1, true, false, -0.1, "0.00" },
        { Micrometres, 0, false, false, -0.4, "0" },
        { Micrometres, 1, false, false, -0.06, "-0.1" },
        // Whole numbers round halves up.
        { Micrometres, 0, false, false, 2.5, "3" },
        { Micrometres, 0, false, false, -2.5, "-2" },
        // An unknown kind converts one to one and has no unit text.
        { 99, 1, true, true, 5.0, "5.0 " },
        { -1, 1, false, true, 5.0, "5.0 " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatDistance (c.kind, c.decimals, c.imperial, c.withUnit, c.value), utf8 (c.expected))
            << "kind " << c.kind << ", value " << c.value;
}

TEST (DistanceUnitsTest, ImperialDecimals)
{
    // Micrometres never drop below two imperial decimals in these rows: 0 and 1 both give 2, and 2
    // gives 3. Centimetres and degrees keep their count.
    const int cases[][3] = { // kind, metric decimals, imperial decimals
        { Centimetres, 1, 1 }, { Millimetres, 0, 1 },          { Millimetres, 2, 3 },
        { Micrometres, 0, 2 }, { Micrometres, 1, 2 },          { Micrometres, 2, 3 },
        { RevolutionsPerMillimetre, 1, 2 }, { CentimetresPerSecond, 1, 2 }, { DegreesCelsius, 1, 1 },
        { 6, 2, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getImperialDecimals (c[0], c[1]), c[2]) << "kind " << c[0] << ", decimals " << c[1];
}

TEST (DistanceUnitsTest, UnitTextsAreUtf8)
{
    // "μ" is U+03BC and "°" U+00B0, each two bytes in UTF-8.
    EXPECT_EQ (getUnitText (Micrometres, false).getNumBytesAsUTF8(), 3u);
    EXPECT_EQ (getUnitText (Micrometres, false)[0], (juce::juce_wchar) 0x03bc);
    EXPECT_EQ (getUnitText (DegreesCelsius, false)[0], (juce::juce_wchar) 0x00b0);
    // The literal is split because F is a hex digit and would otherwise be taken as part of the
    // escape before it.
    EXPECT_EQ (getUnitText (DegreesCelsius, true), utf8 ("\xc2\xb0" "F"));
    EXPECT_EQ (getUnitText (Micrometres, true), "mil");
    EXPECT_TRUE (getUnitText (42, true).isEmpty());
}

TEST (DistanceUnitsTest, ConversionsRoundTrip)
{
    // The kind shares a double array with the values and is cast back to int below. Temperature
    // needs an offset as well as a factor: -40 is equal on both scales, and 100 gives 212.
    const double cases[][3] = { // kind, metric, display
        { Centimetres, 2.54, 1.0 }, { Millimetres, 25.4, 1.0 }, { Micrometres, 100.076, 3.94 },
        { RevolutionsPerMillimetre, 10.0, 2.54 }, { CentimetresPerSecond, 2.54, 1.0 },
        { DegreesCelsius, -40.0, -40.0 }, { DegreesCelsius, 100.0, 212.0 }, { 17, 3.5, 3.5 },
    };
    for (const auto& c : cases)
    {
        // Each direction is checked against the table instead of against the other, so matching
        // errors in the two functions cannot cancel out.
        EXPECT_NEAR (toDisplayUnits ((int) c[0], c[1]), c[2], 1e-9) << "kind " << c[0];
        EXPECT_NEAR (fromDisplayUnits ((int) c[0], c[2]), c[1], 1e-9) << "kind " << c[0];
    }
}
} // namespace
