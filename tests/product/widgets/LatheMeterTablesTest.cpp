/*
 * Compares the fixed scales of the lathe meters with a table of their units, tick counts, labels
 * and ranges, then spot-checks single ticks. Positions on the width and pitch scales are
 * micrometres even where the labels are in mils or lines, so one range serves both the metric and
 * the imperial form of a meter.
 */
#include <gtest/gtest.h>

#include "product/widgets/LatheMeterTables.h"

namespace
{
bool ascending (const juce::Array<float>& values)
{
    // Equal neighbours fail, so a doubled tick is caught. An empty or one-element array passes.
    for (int i = 1; i < values.size(); ++i)
        if (! (values[i - 1] < values[i]))
            return false;
    return true;
}
} // namespace

TEST (LatheMeterTables, ScalesHaveTheirTicksLabelsAndRanges)
{
    using namespace lathemeters;
    const juce::String micrometres = juce::CharPointer_UTF8 ("\xce\xbcm");
    struct Case
    {
        const char* name;
        const Scale& scale;
        // Null stands for the micrometre sign, which is built at run time from UTF-8.
        const char* unit;
        int minor, major;
        float low, high;
        juce::StringArray labels;
        float firstLabel, lastLabel;
    };
    // A mil is 25.4 micrometres, so the label 10 lies at 254, just past the range end of 250, and
    // 14 lies at 355.6. Line scales run backwards because distance is the reciprocal of density: 3
    // lines per mm is 1000 / 3 micrometres.
    const Case cases[] = {
        { "width metric", widthMetric(), nullptr, 20, 6, 0, 250, { "0", "50", "100", "150", "200", "250" }, 0, 250 },
        { "width imperial", widthImperial(), "mil", 40, 11, 0, 250,
          { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" }, 0, 254 },
        { "velocity", velocity(), "cm/s", 48, 13, 0, 60, { "0", "10", "20", "30", "40", "50", "60" }, 0, 60 },
        { "pitch distance metric", pitchDistanceMetric(), nullptr, 26, 7, 25, 350, { "100", "200", "300" }, 100, 300 },
        { "pitch distance imperial", pitchDistanceImperial(), "mil", 28, 8, 25, 350,
          { "0", "2", "4", "6", "8", "10", "12", "14" }, 0, 355.6f },
        { "pitch lines metric", pitchLinesMetric(), "R/mm", 13, 13, 25, 350,
          { "20", "14", "10", "8", "6", "5", "4", "3" }, 45.454544f, 1000.0f / 3.0f },
        { "pitch lines imperial", pitchLinesImperial(), "LPIx100", 7, 8, 25, 350,
          { "6", "5", "4", "3", "2", "1.5", "1", "0.75" }, 37.91045f, 254.0f / 0.75f },
    };
    for (const auto& c : cases)
    {
        const auto& s = c.scale;
        EXPECT_EQ (s.unit, c.unit != nullptr ? juce::String (c.unit) : micrometres) << c.name;
        EXPECT_EQ (s.minorTicks.size(), c.minor) << c.name;
        EXPECT_EQ (s.majorTicks.size(), c.major) << c.name;
        EXPECT_TRUE (ascending (s.minorTicks) && ascending (s.majorTicks) && ascending (s.labelPositions)) << c.name;
        EXPECT_EQ (s.labels, c.labels) << c.name;
        EXPECT_EQ (s.labelPositions.size(), s.labels.size()) << c.name;
        EXPECT_FLOAT_EQ (s.labelPositions.getFirst(), c.firstLabel) << c.name;
        EXPECT_FLOAT_EQ (s.labelPositions.getLast(), c.lastLabel) << c.name;
        EXPECT_EQ (s.low, c.low) << c.name;
        EXPECT_EQ (s.high, c.high) << c.name;
    }

    // Minor ticks leave out the major ones: they start at 0.2 mil (5.08) and end at 9.8 mil
    // (248.92).
    EXPECT_FLOAT_EQ (widthImperial().minorTicks.getFirst(), 5.08f);
    EXPECT_FLOAT_EQ (widthImperial().minorTicks.getLast(), 248.92f);
    EXPECT_FLOAT_EQ (pitchDistanceImperial().minorTicks.getLast(), 345.44f);
    EXPECT_EQ (pitchLinesMetric().majorTicks.getFirst(), 50.0f);
}
