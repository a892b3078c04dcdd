/*
 * Checks a distance parameter that stores micrometres and shows either micrometres or mils.
 * Switching the units leaves the stored value alone but changes the displayed text, the rounding
 * grid, and with it the value passed to processing. Two ways of reading text are kept apart:
 * textToValue takes a bare number as micrometres in both modes, while textWithUnitToNormalised
 * takes it in the units on show.
 */
#include <gtest/gtest.h>

#include "product/processor/DistanceParameter.h"

namespace
{
const juce::String micrometres = juce::String (juce::CharPointer_UTF8 ("\xce\xbcm"));

struct TextCase
{
    bool imperial;
    const char* text;
    double expected; // micrometres
};

struct DistanceParameterTest : ::testing::Test
{
    // The range ends at 200 and the value starts at 100, so the normalised middle 0.5 is 100
    // micrometres.
    DistanceParameter threshold { "ExcursionThreshold", "Excursion Threshold", 200.0, 100.0 };

    // Drops the marks made by the switch, so that tests start with no pending changes.
    void setImperial (bool imperial)
    {
        threshold.setImperial (imperial);
        threshold.consumeChangeBits (Parameter::allChanges);
    }
};

TEST_F (DistanceParameterTest, ShowsMilsWithTheImperialMark)
{
    EXPECT_EQ (threshold.valueToText (100.0), "100.0");
    EXPECT_EQ (threshold.normalisedToTextWithUnit (0.5f), "100.0 " + micrometres);

    setImperial (true);
    // 100 / 25.4 = 3.937, shown with two decimals. The trailing i marks the text as mils, so it
    // can be read back in either mode.
    EXPECT_EQ (threshold.valueToText (100.0), "3.94i");
    EXPECT_EQ (threshold.normalisedToTextWithUnit (0.5f), "3.94 mil");
    EXPECT_EQ (threshold.valueToText (-0.1), "0.00i");
    // The host's unit label stays the metric one.
    EXPECT_EQ (threshold.getUnit(), micrometres);
    EXPECT_EQ (threshold.getTypeName(), "DistanceParameter");
}

TEST_F (DistanceParameterTest, ReadsTextsInEitherMode)
{
    // The suffix decides the unit, not the mode: 3.94i is 3.94 x 25.4 = 100.076 in both, and 100
    // stays 100 even with imperial on. A comma works as the decimal sign.
    const TextCase cases[] = {
        { false, "100", 100.0 },   { false, "3.94i", 100.076 }, { false, "3,94i", 100.076 },
        { true, "3.94i", 100.076 }, { true, "3,94i", 100.076 }, { true, "100", 100.0 },
    };
    for (const auto& c : cases)
    {
        setImperial (c.imperial);
        double value = 0.0;
        EXPECT_TRUE (threshold.textToValue (c.text, value)) << c.text;
        EXPECT_NEAR (value, c.expected, 1e-9) << c.text << (c.imperial ? " imperial" : " metric");
    }

    double untouched = 7.0;
    EXPECT_FALSE (threshold.textToValue ("i", untouched));
    // With its suffix removed this text leaves "nan", which must be refused instead of being read
    // as a number.
    EXPECT_FALSE (threshold.textToValue ("nani", untouched));
    EXPECT_EQ (untouched, 7.0);
}

TEST_F (DistanceParameterTest, TypedEntriesUseTheUnitsOnShow)
{
    // Here the bare 3.94 means mils because imperial is on, unlike in textToValue.
    const TextCase cases[] = {
        { true, "3.94 mil", 100.076 }, { true, "3.94", 100.076 }, { true, "3.94i", 100.076 },
        { false, "100", 100.0 },       { false, "3.94i", 100.076 },
    };
    for (const auto& c : cases)
    {
        setImperial (c.imperial);
        float normalised = -1.0f;
        EXPECT_TRUE (threshold.textWithUnitToNormalised (c.text, normalised)) << c.text;
        // The tolerance is wider than for textToValue because the value passes through a float
        // normalised over 200 micrometres.
        EXPECT_NEAR (threshold.normalisedToValue (normalised), c.expected, 1e-4) << c.text;
    }
}

TEST_F (DistanceParameterTest, RoundsToWhatIsShown)
{
    EXPECT_DOUBLE_EQ (threshold.roundValue (100.04), 100.0);
    setImperial (true);
    // Rounding happens in the units shown: 100 is 3.937 mil, becomes 3.94 and converts back to
    // 100.076. In the same way 15 becomes 0.59 mil, or 14.986.
    EXPECT_NEAR (threshold.roundValue (100.0), 100.076, 1e-9);
    EXPECT_NEAR (threshold.roundValue (15.0), 14.986, 1e-9);
    // Processing gets the rounded value too, so the engine works with the number on display.
    EXPECT_NEAR (threshold.getProcessingValue(), 100.076, 1e-9);
}

TEST_F (DistanceParameterTest, SwitchingUnitsMarksChangesOnlyWhenTheRoundedValueMoves)
{
    // Any marks pending since construction are dropped, so the check below sees only those of the
    // switch.
    threshold.consumeChangeBits (Parameter::allChanges);
    threshold.setImperial (true);
    EXPECT_TRUE (threshold.isImperial());
    EXPECT_TRUE (threshold.testChangeBits (Parameter::dspChange));
    EXPECT_TRUE (threshold.consumeChangeBits (Parameter::allChanges));

    threshold.setImperial (true); // no change of mode, nothing marked
    EXPECT_FALSE (threshold.testChangeBits (Parameter::allChanges));

    threshold.setImperial (false);
    EXPECT_TRUE (threshold.consumeChangeBits (Parameter::allChanges));

    // Zero rounds to zero on both grids, so switching units gives the engine nothing new to fetch.
    threshold.setValue (true, 0.0);
    threshold.consumeChangeBits (Parameter::allChanges);
    threshold.setImperial (true);
    EXPECT_FALSE (threshold.testChangeBits (Parameter::allChanges));
    EXPECT_DOUBLE_EQ (threshold.getValue(), 0.0); // the stored value never changes
}

TEST_F (DistanceParameterTest, TickIntervalFollowsTheUnitsOnShow)
{
    // 200 um in tenths: a 2 um tick. 7.874 mil in hundredths: a 0.2 mil tick.
    EXPECT_FLOAT_EQ (threshold.getTickInterval (false), 0.01f);
    setImperial (true);
    // The interval is a fraction of the full range: 0.2 of 7.874 mil is about 0.0254.
    EXPECT_NEAR (threshold.getTickInterval (false), 0.2 / (200.0 / 25.4), 1e-6);

    threshold.setDisplayRange (1, 0.0, 100.0, 50.0);
    // Over 0..100 um (3.937 mil) the tick is 0.1 mil, a fraction of the full range.
    EXPECT_NEAR (threshold.getTickInterval (true), 0.1 / (200.0 / 25.4), 1e-6);
}
} // namespace
