/*
 * Checks how four parameter kinds turn stored values into display text, normalised positions and
 * processing values, and turn typed text back into values. The tests build parameters directly,
 * with no processor or host, so each case depends only on its constructor arguments and the calls
 * in its own body. Parsing reports success through its return value and the result through an
 * output argument, and the case tables check both, for refused input too.
 */
#include <gtest/gtest.h>

#include "framework/core/BooleanParameter.h"
#include "framework/core/DecibelParameter.h"
#include "framework/core/DiscreteParameter.h"
#include "framework/core/FrequencyParameter.h"

namespace
{
FrequencyParameter makeFrequency()
{
    // The 1000:1 range makes the logarithmic results easy to work out by hand, and the default of
    // 1000 Hz is also what a refused text yields in the parsing test.
    return FrequencyParameter ("Freq", "", "", 20.0, 20000.0, 1000.0);
}
} // namespace

TEST (DiscreteParameter, ValueTextsAndParsing)
{
    DiscreteParameter mode ("sliderMode", "", "", 0, 1, 0, "velocity|linear", 0);
    EXPECT_EQ (mode.getTypeName(), "DiscreteParameter");
    EXPECT_EQ (mode.getNumSteps(), 2);
    EXPECT_EQ (mode.valueToText (0.0), "velocity");
    EXPECT_EQ (mode.valueToText (1.0), "linear");
    EXPECT_EQ (mode.valueToText (2.0), "");

    struct Case
    {
        const char* text;
        bool understood;
        double expected;
    };
    // Matching ignores case. "2,5" ends as the whole number 2, above the maximum of 1, so parsing
    // does not clamp to the range.
    const Case cases[] = {
        { "LINEAR", true, 1.0 }, { "Velocity", true, 0.0 }, { "1", true, 1.0 },
        { "2,5", true, 2.0 },    { "nan", false, 0.0 },     { "fast", false, 0.0 },
    };
    for (const auto& c : cases)
    {
        // Starting from -1 proves that a refused text still writes the output: "nan" and "fast"
        // leave 0, not -1.
        double out = -1.0;
        EXPECT_EQ (mode.textToValue (c.text, out), c.understood) << c.text;
        EXPECT_EQ (out, c.expected) << c.text;
    }
}

TEST (DiscreteParameter, ValueTextWinsOverNumber)
{
    // The texts look like numbers on purpose: "44" is the third text and gives index 2, not 44.
    // "7" matches no text, so it is taken as a number.
    DiscreteParameter rate ("rate", "", "", 0, 2, 0, "48|96|44", 0);
    double out = 0.0;
    ASSERT_TRUE (rate.textToValue ("44", out));
    EXPECT_EQ (out, 2.0);
    ASSERT_TRUE (rate.textToValue ("96", out));
    EXPECT_EQ (out, 1.0);
    ASSERT_TRUE (rate.textToValue ("7", out));
    EXPECT_EQ (out, 7.0);
}

TEST (DiscreteParameter, PlainIntegersWithoutTexts)
{
    DiscreteParameter sensitivity ("mouseSensitivity", "", "", 1, 200, 100, "", 0);
    // Both ends count as steps: 200 - 1 + 1 = 200.
    EXPECT_EQ (sensitivity.getNumSteps(), 200);
    EXPECT_EQ (sensitivity.valueToText (100.4), "100");
    EXPECT_EQ (sensitivity.getProcessingValue(), 100.0);
    // a discrete parameter never shows range-end texts, even with two value texts
    DiscreteParameter onOff ("x", "", "", 0, 1, 0, "off|on", 0);
    double out = 0.0;
    EXPECT_TRUE (onOff.textToValue ("ON", out));
    EXPECT_EQ (onOff.valueToTextWithUnit (1.0), "on");
}

TEST (BooleanParameter, TextsAndFixedRange)
{
    BooleanParameter p ("Bypass", "", "Off|On", 0.0, 0x1410, "TimeParameter");
    EXPECT_EQ (p.getTypeName(), "TimeParameter");
    EXPECT_EQ (p.getNumSteps(), 2);
    // The switch point is 0.5 itself, which already reads as "On".
    EXPECT_EQ (p.valueToText (0.49), "Off");
    EXPECT_EQ (p.valueToText (0.5), "On");
    // A new range is ignored, so the two steps stay 0 and 1.
    p.setRange (5.0, 10.0);
    EXPECT_EQ (p.getMinimum(), 0.0);
    EXPECT_EQ (p.getMaximum(), 1.0);
}

TEST (DecibelParameter, GainOfTheRoundedLevel)
{
    DecibelParameter gain ("Gain", "", "dB", 1, "", -24.0, 24.0, 0.0, 0);
    struct Case
    {
        double decibels, gain;
    };
    // The gain comes from the level rounded to one decimal: -6.04 becomes -6.0, and 10^(-6/20) =
    // 0.501187, where the unrounded level would give about 0.49888.
    const Case cases[] = { { -6.04, 0.501187 }, { -6.0, 0.501187 }, { 0.0, 1.0 }, { 20.0, 10.0 } };
    for (const auto& c : cases)
    {
        gain.setValue (true, c.decibels);
        EXPECT_NEAR (gain.getProcessingValue(), c.gain, 1e-6) << c.decibels;
    }
    // The last table case left the level at 20 dB, so this repeats it with a tighter tolerance.
    EXPECT_NEAR (gain.getProcessingValue(), std::pow (10.0, 20.0 / 20.0), 1e-12);
    EXPECT_FALSE (gain.isLinearSnapping());
}

TEST (FrequencyParameter, LogarithmicMapping)
{
    const auto f = makeFrequency();
    EXPECT_EQ (f.getTypeName(), "FrequencyParameter");
    EXPECT_EQ (f.getUnit(), "Hz");
    EXPECT_EQ (f.getFlags(), (std::uint32_t) Parameter::dependsOnSampleRate);
    // The midpoint is the geometric mean of the range: sqrt(20 x 20000) = 632.4555.
    EXPECT_NEAR (f.normalisedToValue (0.5f), 632.4555, 1e-3);
    EXPECT_EQ (f.normalisedToValue (0.0f), 20.0);
    EXPECT_EQ (f.normalisedToValue (1.0f), 20000.0);
    EXPECT_FLOAT_EQ (f.valueToNormalised (632.4555), 0.5f);
    // Values below the range clamp to position 0.
    EXPECT_FLOAT_EQ (f.valueToNormalised (5.0), 0.0f);
    EXPECT_FLOAT_EQ (f.getNormalisedValue(), (float) (std::log (50.0) / std::log (1000.0)));
}

TEST (FrequencyParameter, Texts)
{
    auto f = makeFrequency();
    struct Case
    {
        double hertz;
        const char *withUnit, *plain;
        double processing;
    };
    // Processing uses the rounded value that is shown: 2550 appears as "2.6 kHz" and is processed
    // as 2600 Hz.
    const Case cases[] = {
        { 632.4555, "632 Hz", "632", 632.0 },
        { 2500.0, "2500 Hz", "2500", 2500.0 },
        { 2550.0, "2.6 kHz", "2600", 2600.0 },
        { 17000.0, "17.0 kHz", "17000", 17000.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (f.valueToTextWithUnit (c.hertz), c.withUnit) << c.hertz;
        EXPECT_EQ (f.valueToText (c.hertz), c.plain) << c.hertz;
        f.setValue (true, c.hertz);
        EXPECT_NEAR (f.getProcessingValue(), c.processing, 1e-9) << c.hertz;
    }
}

TEST (FrequencyParameter, Parsing)
{
    const auto f = makeFrequency();
    struct Case
    {
        const char* text;
        bool understood;
        double plain, withUnit;
    };
    // With a unit expected, a bare number below the 20 Hz minimum is retried as kilohertz: "5"
    // becomes 5000, while "50" is in range and stays. "1e306k" overflows a double once multiplied
    // by 1000 and is refused.
    const Case cases[] = {
        { "5k", true, 5000.0, 5000.0 },
        { "5 kHz", true, 5000.0, 5000.0 },
        { "2,5k", true, 2500.0, 2500.0 },
        { "5", true, 5.0, 5000.0 },
        { "50", true, 50.0, 50.0 },
        { "0.01", true, 0.01, 0.01 }, // 10 Hz as kilohertz would still be below the range
        { "1e306k", false, 1000.0, 1000.0 },
        { "inf", false, 1000.0, 1000.0 },
        { "bass", false, 1000.0, 1000.0 },
    };
    for (const auto& c : cases)
    {
        double plain = -1.0, withUnit = -1.0;
        EXPECT_EQ (f.textToValue (c.text, plain), c.understood) << c.text;
        EXPECT_EQ (f.textWithUnitToValue (c.text, withUnit), c.understood) << c.text;
        EXPECT_DOUBLE_EQ (plain, c.plain) << c.text;
        EXPECT_DOUBLE_EQ (withUnit, c.withUnit) << c.text;
    }
    float normalised = -1.0f;
    // Normalised parsing takes the plain reading: 5 Hz clamps to the 20 Hz minimum instead of
    // becoming 5 kHz.
    EXPECT_TRUE (f.textToNormalised ("5", normalised));
    EXPECT_EQ (f.normalisedToValue (normalised), 20.0);
}

TEST (FrequencyParameter, RangeEndTextsButNoCentreText)
{
    FrequencyParameter f ("Cut", "", "off|mid|max", 20.0, 20000.0, 20.0);
    EXPECT_EQ (f.valueToTextWithUnit (20.0), "off");
    EXPECT_EQ (f.valueToText (20000.0), "max");
    double out = 0.0;
    EXPECT_TRUE (f.textToValue ("OFF", out));
    EXPECT_EQ (out, 20.0);
    // The middle text belongs to no value, so typing it is refused, while the end texts work both
    // ways.
    EXPECT_FALSE (f.textToValue ("mid", out));
}
