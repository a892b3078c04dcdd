/*
 * Checks how stored texts become editor scales and frame rates, and what follows from them: the
 * toolbar height, the text written back and the timer interval. Bad or extreme input must end in a
 * usable value.
 */
#include <gtest/gtest.h>

#include "framework/editor/EditorTimerThread.h"
#include "framework/editor/UIScale.h"

TEST (UIScaleTest, StoredTextsReadAsClampedScales)
{
    struct Case { const char* text; float maximum; float expected; };
    // The range runs from 1.0 to the given maximum, so "2" reads as 1.5 or 2.0 depending on it. A
    // comma also works as the decimal point.
    const Case cases[] = {
        { "1,25", 1.5f, 1.25f }, { "1.25", 1.5f, 1.25f }, { "2", 1.5f, 1.5f }, { "0.5", 1.5f, 1.0f },
        { "1.3", 1.5f, 1.3f },   { "abc", 1.5f, 1.0f },   { "", 1.5f, 1.0f },  { "2", 2.0f, 2.0f },
        { "nan", 1.5f, 1.0f },   { "-3", 1.5f, 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (UIScale::parse (c.text, c.maximum), c.expected) << c.text;
}

TEST (UIScaleTest, ScalesSnapToThreeValuesWithTheirToolbarHeightsAndTexts)
{
    struct Case { float scale; float snapped; int toolbar; const char* text; };
    // Snapping does not pick the nearest value: 1.3 goes to 1.0, not 1.25. Heights are 28 * scale.
    const Case cases[] = {
        { 1.0f, 1.0f, 28, "1.00" }, { 1.25f, 1.25f, 35, "1.25" }, { 1.5f, 1.5f, 42, "1.50" },
        { 1.3f, 1.0f, 28, "1.00" }, { 2.0f, 1.0f, 28, "1.00" },   { 0.5f, 1.0f, 28, "1.00" },
    };

    for (const auto& c : cases)
    {
        const float snapped = UIScale::snap (c.scale);
        EXPECT_FLOAT_EQ (snapped, c.snapped) << c.scale;
        EXPECT_EQ (UIScale::toolbarHeight (snapped), c.toolbar) << c.scale;
        EXPECT_EQ (UIScale::toText (snapped), c.text) << c.scale;
    }
}

TEST (UIScaleTest, FrameRateTextsAndTheirIntervals)
{
    struct Case { const char* text; int rate; int intervalMs; };
    // Rates are held to 5..100, and the interval is 1000 / rate in whole milliseconds: 30 gives
    // 33.
    const Case cases[] = {
        { "25", 25, 40 }, { "30", 30, 33 }, { "200", 100, 10 }, { "3", 5, 200 },
        { "0", 5, 200 },  { "-7", 5, 200 }, { "fast", 5, 200 }, { "100", 100, 10 },
    };

    for (const auto& c : cases)
    {
        const int rate = UIScale::parseFrameRate (c.text);
        EXPECT_EQ (rate, c.rate) << c.text;
        EXPECT_EQ (EditorTimerThread::intervalForFrameRate (rate), c.intervalMs) << c.text;
    }
}
