/*
 * Pins down which points a snap specification yields on a parameter. A specification starting with
 * a colon is a pattern of low, high and step, the step read as a linear distance after "L" and as
 * a number of intervals after "S"; without the colon it is a comma-separated list. The tests pass
 * the text to setSnapPoints() and read the result back as numbers or as joined texts, mostly from
 * tables of cases that reuse one parameter. The last test covers the points a parameter makes for
 * itself.
 */
#include <gtest/gtest.h>

#include "framework/core/DecibelParameter.h"
#include "framework/core/DiscreteParameter.h"
#include "framework/core/FrequencyParameter.h"
#include "framework/core/SnapPattern.h"

namespace
{
// Copies the points into a vector, so that they can be compared whole. The two getSnapValues()
// calls must refer to the same stored container, or begin and end would not belong together.
std::vector<double> snapValues (const Parameter& p)
{
    return { p.getSnapValues().begin(), p.getSnapValues().end() };
}

// Multiplies instead of adding up, so rounding errors do not accumulate. The 1e-9 lets the end
// point in when its product lands just above last: steps (0.0, 1.0, 0.1) has 11 values. The step
// must be positive, or the loop would not reach its end.
std::vector<double> steps (double first, double last, double step)
{
    std::vector<double> values;
    for (int i = 0; first + i * step <= last + 1e-9; ++i)
        values.push_back (first + i * step);
    return values;
}
} // namespace

TEST (SnapPattern, LinearStepsOverTheWholeRange)
{
    FrequencyParameter f ("VelocityLPFreq", "", "", 20.0, 20000.0, 1000.0);
    f.setSnapPoints (":::1000L");
    // The comparison is exact. The high end is not a point here: after 19020 comes 20020, beyond
    // 20000.
    EXPECT_EQ (snapValues (f), steps (20.0, 19020.0, 1000.0));

    Parameter trim ("InputTrim", "", "dB", 1, "", -6.0, 6.0, 0.0, 0);
    trim.setSnapPoints (":::0.5");
    EXPECT_EQ (snapValues (trim), steps (-6.0, 6.0, 0.5));
    // 12 dB in steps of 0.5 make 24 intervals, so 25 points.
    EXPECT_EQ (snapValues (trim).size(), 25u);
}

TEST (SnapPattern, BoundsAndModes)
{
    Parameter p ("p", "", "", 1, "", 0.0, 1.0, 0.0, 0);
    struct Case
    {
        const char* pattern;
        std::vector<double> expected;
    };
    // A field left out between the colons takes that end of the display range. 4S on 0 to 1 means
    // four intervals of 0.25, hence five points.
    const Case cases[] = {
        { ":0.2:0.5:0.1", { 0.2, 0.3, 0.4, 0.5 } },
        { ":junk::0.25", { 0.0, 0.25, 0.5, 0.75, 1.0 } }, // unreadable low: the display minimum
        { ":::4S", { 0.0, 0.25, 0.5, 0.75, 1.0 } },       // count mode ends on the high end
        { ":0:1:3S", { 0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0 } },
        { ":::0.1", steps (0.0, 1.0, 0.1) }, // the end point survives rounding
        { ":0.5:0.5:0.1", { 0.5 } },         // equal ends: one point
        { ":0.8:0.2:0.1", {} },              // high below low: none
    };
    for (const auto& c : cases)
    {
        p.setSnapPoints (c.pattern);
        const auto values = snapValues (p);
        // Has to stop the test on a mismatch, since the loop below indexes both vectors by the
        // size of one.
        ASSERT_EQ (values.size(), c.expected.size()) << c.pattern;
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], c.expected[i], 1e-6) << c.pattern << " #" << i;
    }
}

TEST (SnapPattern, NormalisedStepsGrowGeometricallyOnALogScale)
{
    FrequencyParameter f ("f", "", "", 20.0, 20000.0, 1000.0);
    // Without the "L" the step is measured once, at the low end, and its share of the logarithmic
    // range is then repeated: 20, 200, 2000, 20000.
    f.setSnapPoints (":20:20000:180"); // first step 20 -> 200: one decade of three
    const auto values = snapValues (f);
    ASSERT_EQ (values.size(), 4u);
    // The tolerance is relative: 0.02 at 20, but 20 at 20000.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (values[i], 20.0 * std::pow (10.0, (double) i), 1e-3 * values[i]);
}

TEST (SnapPattern, HostileSpecificationsEndWithBoundedPoints)
{
    // The range is 200 wide, so the fallback to steps of 1 gives 201 points.
    Parameter p ("p", "", "", 2, "", -100.0, 100.0, 0.0, 0);
    DecibelParameter db ("db", "", "dB", 1, "", -100.0, 100.0, 0.0, 0);
    struct Case
    {
        const Parameter* parameter;
        const char* pattern;
        size_t expected;
    };
    const Case cases[] = {
        { &p, ":::0S", 11 },                  // zero count: 10 intervals
        { &p, ":::-5S", 11 },                 // negative count: 10 intervals
        { &p, ":::99999999999S", (size_t) SnapPattern::maxPoints },
        { &p, ":::-1L", 201 },                // negative step: steps of 1
        { &p, ":::-1", 201 },
        { &p, ":::1e-300L", (size_t) SnapPattern::maxPoints }, // too small to advance
        { &p, ":::1e-300", (size_t) SnapPattern::maxPoints },
        { &db, ":::1e-300", (size_t) SnapPattern::maxPoints }, // normalised step of zero
        { &db, ":::-3", 201 },
        { &p, ":5:5:0S", 1 },
        { &p, ":5:5:1e-300L", 1 },
        { &p, ":nan:inf:1", 201 }, // non-finite bounds fall back to the display range
    };
    for (const auto& c : cases)
    {
        // The cast is well defined because p and db are not const objects themselves; only the
        // pointers in the table are.
        auto& parameter = const_cast<Parameter&> (*c.parameter);
        parameter.setSnapPoints (c.pattern);
        const auto values = snapValues (parameter);
        EXPECT_EQ (values.size(), c.expected) << c.pattern;
        // front() and back() must not be called on an empty vector.
        if (! values.empty())
        {
            EXPECT_GE (values.front(), -100.0) << c.pattern;
            EXPECT_LE (values.back(), 100.0) << c.pattern;
        }
    }
}

TEST (SnapPattern, ListForm)
{
    Parameter wide ("HPFreq", "", "", 0, "", 0.0, 100.0, 0.0, 0);
    Parameter narrow ("HPFreq", "", "", 0, "", 15.0, 90.0, 15.0, 0);
    Parameter zeroTop ("z", "", "", 0, "", -10.0, 0.0, 0.0, 0);
    struct Case
    {
        Parameter* parameter;
        const char* pattern;
        std::vector<double> expected;
    };
    // The minimum is put in front when the list starts above it, and the maximum is added when the
    // list does not end on it. The narrow range starts at 15 and ends at 90, so the same list
    // gains nothing there.
    const Case cases[] = {
        { &wide, "15,30,40,50,60,70,80,90", { 0, 15, 30, 40, 50, 60, 70, 80, 90, 100 } },
        { &narrow, "15,30,40,50,60,70,80,90", { 15, 30, 40, 50, 60, 70, 80, 90 } },
        { &wide, "x,30,30,10", { 30, 30, 10, 100 } }, // unreadable first field: no minimum; unsorted, duplicates kept
        { &wide, "", { 100 } },
        { &zeroTop, "", {} }, // the maximum is only added when it differs from 0
    };
    for (const auto& c : cases)
    {
        c.parameter->setSnapPoints (c.pattern);
        EXPECT_EQ (snapValues (*c.parameter), c.expected) << c.pattern;
    }
}

TEST (SnapPattern, SnapPointsTextUsesValueTexts)
{
    DiscreteParameter mode ("m", "", "", 0, 2, 0, "low|mid|high", 0);
    // The list names value texts, not numbers; "low" joins as the minimum.
    mode.setSnapPoints ("mid,high");
    EXPECT_EQ (mode.getSnapPointsText(), "low,mid,high");

    Parameter p ("p", "", "", 1, "", 0.0, 1.0, 0.0, 0);
    // With one decimal, 0.25 and 0.333 both read 0.3: points that differ can share a text.
    p.setSnapPoints ("0.25,0.333");
    EXPECT_EQ (p.getSnapPointsText(), "0.0,0.3,0.3,1.0");
    p.setSnapPoints (":0.5:0.4:1");
    EXPECT_EQ (p.getSnapPointsText(), "");
}

TEST (SnapPattern, DefaultSnapPoints)
{
    struct Case
    {
        int decimals;
        double minimum, maximum;
        const char* expected;
    };
    // The spacing follows the range: 10 over 0 to 100, but 1 over the 12 units from -6 to 6. The
    // range 0 to 1 without decimals leaves just its two ends.
    const Case cases[] = {
        { 0, 0.0, 100.0, "0,10,20,30,40,50,60,70,80,90,100" },
        { 1, -6.0, 6.0, "-6.0,-5.0,-4.0,-3.0,-2.0,-1.0,0.0,1.0,2.0,3.0,4.0,5.0,6.0" },
        { 0, 0.0, 1.0, "0,1" },
    };
    for (const auto& c : cases)
    {
        Parameter p ("p", "", "", c.decimals, "", c.minimum, c.maximum, c.minimum, 0);
        p.makeDefaultSnapPoints();
        EXPECT_EQ (p.getSnapPointsText(), c.expected) << c.maximum;
    }
    Parameter hundred ("p", "", "", 0, "", 0.0, 100.0, 0.0, 0);
    hundred.makeDefaultSnapPoints();
    EXPECT_EQ (hundred.getSnapValues().size(), 11);
}
