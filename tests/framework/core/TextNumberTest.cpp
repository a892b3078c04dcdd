/*
 * Pins down how text becomes numbers and numbers become text: lenient reading from the front of a
 * string, integers that clamp at the limits of int, and output with a fixed count of decimals.
 */
#include <climits>

#include <gtest/gtest.h>

#include "framework/core/TextNumber.h"

TEST (TextNumber, ReadsLeadingFiniteNumbers)
{
    struct Case
    {
        const char* text;
        bool understood;
        double expected;
    };
    // Reading stops at the first character that does not fit, so "0x10" gives 0. "1e400" is beyond
    // the range of a double and is refused like "nan".
    const Case cases[] = {
        { "  +1.5x", true, 1.5 }, { "-2e3 Hz", true, -2000.0 }, { ".25", true, 0.25 }, { "7.", true, 7.0 },
        { "0x10", true, 0.0 },    { "-", false, 0.0 },          { "x1", false, 0.0 },   { "", false, 0.0 },
        { "nan", false, 0.0 },    { "-inf", false, 0.0 },       { "1e400", false, 0.0 },
    };
    for (const auto& c : cases)
    {
        double out = 0.0;
        EXPECT_EQ (TextNumber::readLeading (c.text, out), c.understood) << c.text;
        EXPECT_EQ (out, c.expected) << c.text;
    }
}

TEST (TextNumber, LeadingIntegersSaturate)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const Case cases[] = { { "9S", 9 },          { " -5S", -5 },   { "S", 0 },
                           { "99999999999S", INT_MAX }, { "-99999999999", INT_MIN }, { "+12", 12 } };
    for (const auto& c : cases)
        EXPECT_EQ (TextNumber::readLeadingInt (c.text), c.expected) << c.text;
}

TEST (TextNumber, FormatsFixedDecimals)
{
    EXPECT_EQ (TextNumber::formatFixed (-6.0, 1), "-6.0");
    EXPECT_EQ (TextNumber::formatFixed (2.3, 2), "2.30");
    EXPECT_EQ (TextNumber::formatFixed (17.0, 1), "17.0");
    // A large magnitude is written out in full, not in exponent form.
    EXPECT_EQ (TextNumber::formatFixed (1.0e20, 1), "100000000000000000000.0");
}
