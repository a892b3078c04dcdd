/*
 * Checks that a number text is taken whole or not at all: one that is only partly a number gives
 * an empty optional, not its leading digits.
 */
#include <gtest/gtest.h>

#include "tools/render/NumberText.h"

// getIntValue would read 1 from "1e9" and "1.5" and 48 from "48k".
TEST (NumberText, AWholeNumberIsDigitsAloneInRange)
{
    // Leading zeros stay decimal, and the last two texts overflow an int.
    const struct
    {
        const char* text;
        std::optional<int> number;
    } cases[] = {
        { "512", 512 },     { "1", 1 },           { "65536", 65536 },     { "0512", 512 },
        { "0", {} },        { "65537", {} },      { "1e9", {} },          { "1.5", {} },
        { "-1", {} },       { "+5", {} },         { " 5", {} },           { "48k", {} },
        { "", {} },         { "9999999999", {} }, { "99999999999999999999", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (NumberText::whole (c.text, 1, 65536), c.number) << c.text;
}

TEST (NumberText, ADecimalIsANumberAndNothingElse)
{
    EXPECT_EQ (NumberText::decimal ("2.5"), 2.5);
    EXPECT_EQ (NumberText::decimal ("-1e3"), -1000.0);
    // 1e999 is well formed but overflows a double.
    for (const auto* text : { "", "inf", "nan", "0x10", "10 s", "1e999", "--1" })
        EXPECT_FALSE (NumberText::decimal (text).has_value()) << text;
}
