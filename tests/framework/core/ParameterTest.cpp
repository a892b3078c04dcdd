/*
 * Pins down the observable rules of Parameter: how its name and value texts are parsed, how text,
 * plain value and normalised value convert into each other, and when change bits are raised. Each
 * test builds its own parameter and compares results with hand-worked numbers. testChangeBits only
 * looks while consumeChangeBits also clears, so a test consumes first wherever it later asserts
 * that nothing was marked. The last two tests cover use across threads and on the audio thread.
 */
#include <thread>

#include <gtest/gtest.h>

#include "framework/core/Parameter.h"
#include "support/RealtimeGuard.h"

namespace
{
// Range -24 to 24 with one decimal and default 0, so 0 sits at normalised 0.5 and 12 at 0.75.
// Tests vary just the flags.
Parameter makeLevel (std::uint32_t flags = 0)
{
    return Parameter ("Level|Lvl", "", "dB", 1, "", -24.0, 24.0, 0.0, flags);
}
} // namespace

TEST (Parameter, NameSpecificationSplitsAtFirstBar)
{
    struct Case
    {
        const char *pattern, *label, *name, *shortName, *id;
    };
    // The first bar ends the name and the rest is the short name, further bars included:
    // "Gain|G|x" gives "G|x". A label, if there is one, becomes the ID; otherwise the whole
    // pattern does, bar and all.
    const Case cases[] = {
        { "Gain|G", "", "Gain", "G", "Gain|G" },
        { "Gain|G|x", "Level", "Gain", "G|x", "Level" },
        { "|G", "", "", "G", "|G" },
        { "Gain", "", "Gain", "", "Gain" },
    };
    for (const auto& c : cases)
    {
        Parameter p (c.pattern, c.label, "", 0, "", 0.0, 1.0, 0.0, 0);
        EXPECT_EQ (p.getName(), c.name) << c.pattern;
        EXPECT_EQ (p.getShortName(), c.shortName) << c.pattern;
        EXPECT_EQ (p.hasShortName(), juce::String (c.shortName).isNotEmpty()) << c.pattern;
        EXPECT_EQ (p.getID(), c.id) << c.pattern;
        EXPECT_EQ (p.getTypeName(), "Parameter");
    }
}

TEST (Parameter, ValueTextsByCount)
{
    struct Case
    {
        const char* texts;
        double minimum, maximum, value;
        const char* expected;
    };
    // One text names the minimum, two name minimum and maximum, three add the middle of the range.
    // A text stands for its exact value: 0.01 is not "centre" and prints as a number with no
    // decimals, "0".
    const Case cases[] = {
        { "no|yes", 0, 1, 0.0, "no" },
        { "no|yes", 0, 1, 1.0, "yes" },
        { "no|yes", 0, 1, 0.4, "0" },
        { "left|centre|right", -1, 1, 0.0, "centre" },
        { "left|centre|right", -1, 1, 0.01, "0" },
        { "left|centre|right", -1, 1, -1.0, "left" },
        { "left|centre|right", -1, 1, 1.0, "right" },
        { "off", 0, 10, 0.0, "off" },
        { "off", 0, 10, 10.0, "10" },
        { "a|b|c|d", 0, 3, 0.0, "0" }, // four or more texts: only the list is kept
    };
    for (const auto& c : cases)
    {
        Parameter p ("p", "", "", 0, c.texts, c.minimum, c.maximum, c.minimum, 0);
        EXPECT_EQ (p.valueToText (c.value), c.expected) << c.texts << " " << c.value;
    }
}

TEST (Parameter, TextWithUnit)
{
    Parameter level ("Level", "", "dB", 1, "off|mid|full", -24.0, 24.0, 0.0, 0);
    EXPECT_EQ (level.valueToTextWithUnit (-6.0), "-6.0 dB");
    EXPECT_EQ (level.valueToTextWithUnit (-24.0), "off");
    EXPECT_EQ (level.valueToTextWithUnit (24.0), "full");
    // The texts at the two ends replace number and unit, but the middle text replaces the number
    // alone and keeps the unit.
    EXPECT_EQ (level.valueToTextWithUnit (0.0), "mid dB");
    EXPECT_EQ (level.valueToTextWithUnit (2.25), "2.3 dB");
    // Without a unit no trailing space may be left, and thousands are not grouped.
    EXPECT_EQ (Parameter ("n", "", "", 0, "", 0, 20000, 0, 0).valueToTextWithUnit (17000.0), "17000");
}

TEST (Parameter, TextToValue)
{
    // The default 2.0 differs from the values of all three texts, so a refused text that yields
    // 2.0 cannot be mistaken for a match.
    Parameter p ("p", "", "dB", 1, "Off|Mid|Full", -10.0, 10.0, 2.0, 0);
    struct Case
    {
        const char* text;
        bool understood;
        double expected;
    };
    // A decimal comma, leading blanks, a plus sign and a trailing unit are accepted, and the value
    // texts match in any letter case.
    const Case cases[] = {
        { "1,5", true, 1.5 },
        { "  -3.25", true, -3.25 },
        { "12 dB", true, 12.0 }, // not clamped
        { "+4", true, 4.0 },
        { "OFF", true, -10.0 },
        { "full", true, 10.0 },
        { "mId", true, 0.0 },
        { "loud", false, 2.0 },
        { "", false, 2.0 },
        // non-finite numbers are never values
        { "nan", false, 2.0 },
        { "inf", false, 2.0 },
        { "-infinity", false, 2.0 },
        { "1e400", false, 2.0 },
    };
    for (const auto& c : cases)
    {
        // Starts at a value that no case expects, which proves that the output is written even
        // when the text is not understood.
        double out = -99.0;
        EXPECT_EQ (p.textToValue (c.text, out), c.understood) << c.text;
        EXPECT_DOUBLE_EQ (out, c.expected) << c.text;
    }
}

TEST (Parameter, SetValueFromTextRefusesWhatItCannotRead)
{
    auto p = makeLevel();
    // 3.0 is not the default, so a refused text that reset the parameter to 0 would be noticed.
    // The bits raised here are consumed before the loop.
    p.setValue (true, 3.0);
    p.consumeChangeBits (Parameter::allChanges);
    for (const char* text : { "nan", "inf", "1e400", "abc" })
    {
        EXPECT_FALSE (p.setValueFromText (text)) << text;
        EXPECT_EQ (p.getValue(), 3.0) << text;
        EXPECT_FALSE (p.testChangeBits (Parameter::allChanges)) << text;
    }
    // Unlike textToValue, which returns 12 for a maximum of 10, setting from text clamps: 100
    // becomes 24.
    EXPECT_TRUE (p.setValueFromText ("100"));
    EXPECT_EQ (p.getValue(), 24.0);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);
    EXPECT_TRUE (p.testChangeBits (Parameter::allChanges));
}

TEST (Parameter, SetValueFromTextKeepsLargeIntegersExact)
{
    Parameter id ("id", "", "", 0, "", 0.0, 100000000.0, 0.0, 0);
    // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold. The texts come back
    // unchanged only if the value is not derived from a float on the way.
    for (const char* text : { "99999999", "12345677", "16777217", "3" })
    {
        ASSERT_TRUE (id.setValueFromText (text));
        EXPECT_EQ (id.getValueText(), text);
    }
}

TEST (Parameter, Rounding)
{
    struct Case
    {
        std::uint32_t flags;
        double value, expected;
    };
    // Halves round upwards, not away from zero: with one decimal 2.25 gives 2.3 but -2.25 gives
    // -2.2.
    const Case cases[] = {
        { 0, 2.25, 2.3 },
        { 0, -2.25, -2.2 },
        { 0, 2.24, 2.2 },
        { Parameter::noRounding, 2.25, 2.25 },
        { Parameter::noRounding, -2.25, -2.25 },
    };
    for (const auto& c : cases)
    {
        const auto p = makeLevel (c.flags);
        EXPECT_NEAR (p.roundValue (c.value), c.expected, 1e-12) << c.value;
    }
    EXPECT_NEAR (makeLevel().roundValueTo (2, 1.125), 1.13, 1e-12);
    // noRounding wins even over an explicit number of decimals.
    EXPECT_EQ (makeLevel (Parameter::noRounding).roundValueTo (0, 1.7), 1.7);
}

TEST (Parameter, SetValueMarksOnlyRealChanges)
{
    auto p = makeLevel();
    // With false, setting the value it already has raises nothing; with true, the same call below
    // marks a change anyway.
    p.setValue (false, 0.0);
    EXPECT_FALSE (p.testChangeBits (Parameter::allChanges));

    p.setValue (true, 0.0);
    EXPECT_TRUE (p.consumeChangeBits (Parameter::allChanges));

    // 34 is clamped to the maximum of 24, and the move from 0 counts as a real change.
    p.setValue (false, 34.0);
    EXPECT_EQ (p.getValue(), 24.0);
    EXPECT_EQ (p.getNormalisedValue(), 1.0f);
    EXPECT_TRUE (p.testChangeBits (Parameter::dspChange | Parameter::controlChange | Parameter::hostChange));

    p.consumeChangeBits (Parameter::allChanges);
    // NaN and the infinities are ignored by all three setters, even when a change is forced.
    // HUGE_VAL stays infinite after the cast to float.
    for (double bad : { std::nan (""), HUGE_VAL, -HUGE_VAL })
    {
        p.setValue (true, bad);
        p.setNormalisedValue (true, Parameter::allChanges, (float) bad);
        p.setDefaultValue (bad);
    }
    EXPECT_EQ (p.getValue(), 24.0);
    EXPECT_EQ (p.getDefaultValue(), 0.0);
    // Tests all 32 bits, so that a mark left by setDefaultValue is caught too.
    EXPECT_FALSE (p.testChangeBits (0xffffffffu));
}

TEST (Parameter, SteppedParameterMovesSilentlyWithinItsStep)
{
    struct Stepped final : Parameter
    {
        Stepped() : Parameter ("s", "", "", 0, "", 0.0, 10.0, 5.0, 0) {}
        // Eleven steps over 0 to 10 put one step on each whole number; the start value 5.0 is step
        // 5.
        int getNumSteps() const override { return 11; }
    } p;

    p.setNormalisedValue (false, Parameter::allChanges, 0.52f); // 5.2: still step 5
    // The normalised value is kept as given and not snapped to 0.5, although no listener is told.
    EXPECT_EQ (p.getNormalisedValue(), 0.52f);
    EXPECT_FALSE (p.testChangeBits (Parameter::allChanges));

    p.setNormalisedValue (false, Parameter::allChanges, 0.56f); // 5.6: step 6
    EXPECT_TRUE (p.testChangeBits (Parameter::allChanges));
}

TEST (Parameter, InvertedMapping)
{
    // Inverted, the range runs from 24 down to -24, so 12 lies (24 - 12) / 48 = 0.25 of the way.
    const auto p = makeLevel (Parameter::inverted);
    EXPECT_EQ (p.normalisedToValue (0.0f), 24.0);
    EXPECT_EQ (p.normalisedToValue (1.0f), -24.0);
    EXPECT_EQ (p.valueToNormalised (-24.0), 1.0f);
    EXPECT_EQ (p.valueToNormalised (12.0), 0.25f);
}

TEST (Parameter, DefaultChangesMarkTheirOwnBit)
{
    auto p = makeLevel();
    p.setDefaultValue (0.0);
    EXPECT_FALSE (p.testChangeBits (Parameter::defaultChange));
    // 0.75 of the 48-wide range above -24 is 12. Changing the default must leave the bits for
    // value changes alone.
    p.setDefaultFromNormalised (0.75f);
    EXPECT_EQ (p.getDefaultValue(), 12.0);
    EXPECT_TRUE (p.consumeChangeBits (Parameter::defaultChange));
    EXPECT_FALSE (p.testChangeBits (Parameter::allChanges));
}

TEST (Parameter, TickInterval)
{
    struct Case
    {
        int decimals;
        double minimum, maximum;
        float expected;
    };
    // Intervals are fractions of the range. 0 to 100 ticks every 2 units (0.02), -24 to 24 every 1
    // unit (1/48) despite its decimal, and 0 to 1 without decimals has a single whole step.
    const Case cases[] = {
        { 0, 0.0, 100.0, 0.02f },
        { 1, -24.0, 24.0, 1.0f / 48.0f },
        { 0, 0.0, 1.0, 1.0f },
        { 2, 0.0, 1.0, 0.02f },
    };
    for (const auto& c : cases)
    {
        Parameter p ("p", "", "", c.decimals, "", c.minimum, c.maximum, c.minimum, 0);
        EXPECT_FLOAT_EQ (p.getTickInterval (false), c.expected) << c.maximum;
        EXPECT_FLOAT_EQ (p.getTickInterval (true), c.expected) << c.maximum;
    }
}

TEST (Parameter, DisplayRangeNarrowsReadsAndTicks)
{
    Parameter p ("p", "", "", 0, "", 0.0, 100.0, 90.0, 0);
    // The value 90 is pulled down to the display maximum of 50, but the normalised value still
    // refers to 0 to 100 and becomes 0.5. The last argument becomes the initial default.
    p.setDisplayRange (0, 10.0, 50.0, 20.0);
    EXPECT_EQ (p.getValue(), 50.0);
    EXPECT_FLOAT_EQ (p.getNormalisedValue(), 0.5f);
    EXPECT_TRUE (p.consumeChangeBits (Parameter::allChanges));
    EXPECT_EQ (p.getInitialDefault(), 20.0);
    // ticks of the 40-wide display range, as a fraction of the whole range: 1 / 100
    EXPECT_FLOAT_EQ (p.getTickInterval (true), 0.01f);

    // Repeating the same display range changes nothing and so marks nothing.
    p.setDisplayRange (0, 10.0, 50.0, 20.0);
    EXPECT_FALSE (p.testChangeBits (Parameter::allChanges));
}

TEST (Parameter, Reconfigure)
{
    Parameter keep ("p", "", "", 0, "", 0.0, 100.0, 30.0, 0);
    // With true the plain value survives: 30 stays 30 and its normalised value becomes 30 / 50 =
    // 0.6.
    keep.reconfigure (1, true, 0.0, 50.0, 10.0);
    EXPECT_EQ (keep.getValue(), 30.0);
    EXPECT_FLOAT_EQ (keep.getNormalisedValue(), 0.6f);
    EXPECT_EQ (keep.getDefaultValue(), 10.0);
    EXPECT_EQ (keep.getInitialDefault(), 10.0);

    Parameter knob ("p", "", "", 0, "", 0.0, 100.0, 30.0, 0);
    knob.consumeChangeBits (Parameter::allChanges);
    // With false the normalised position survives instead: 0.3 of the new range 0 to 10 gives 3.0.
    // The tolerance allows for the float in between.
    knob.reconfigure (0, false, 0.0, 10.0, 0.0);
    EXPECT_NEAR (knob.getValue(), 3.0, 1e-6);
    EXPECT_TRUE (knob.testChangeBits (Parameter::allChanges));
}

TEST (Parameter, ChangeBitsFromTwoThreadsAreNeverLost)
{
    // One thread raises bits one at a time and waits until the other has taken each;
    // a lost update would leave the producer waiting for ever (guarded by a bound).
    auto p = makeLevel();
    constexpr int rounds = 20000;
    std::atomic<int> consumed { 0 };
    std::atomic<bool> stop { false };

    // Counts each successful take. Test and clear must be one atomic step, or a bit raised in
    // between would vanish.
    std::thread consumer ([&] {
        while (! stop.load())
        {
            if (p.consumeChangeBits (Parameter::dspChange))
                ++consumed;
        }
    });

    int lost = 0;
    for (int i = 0; i < rounds; ++i)
    {
        // Read before the bit is raised; read afterwards, it could already include this round's
        // take and the wait would run to its bound.
        const int before = consumed.load();
        p.setChangeBits (Parameter::dspChange);
        p.setChangeBits (Parameter::controlChange); // another consumer's bit, raised meanwhile
        int spins = 0;
        while (consumed.load() == before && ++spins < 50000000)
            std::this_thread::yield();
        // The loop also ends at its bound, so the counter is read again to tell a late take from a
        // lost one.
        if (consumed.load() == before)
            ++lost;
        // The consumer clears a different bit of the same word at about the same time, which must
        // not wipe out this one.
        EXPECT_TRUE (p.consumeChangeBits (Parameter::controlChange));
    }
    stop = true;
    consumer.join();
    EXPECT_EQ (lost, 0);
    EXPECT_EQ (consumed.load(), rounds);
}

TEST (Parameter, AudioThreadOperationsAllocateNothing)
{
    // Built before the guard starts, because constructing the parameter may allocate.
    auto p = makeLevel();
    // Collects the results so that the calls are really made; the two bit checks alone add 2 in
    // each round.
    double sum = 0.0;
    testsupport::RealtimeGuard guard;
    for (int i = 0; i < 100; ++i)
    {
        sum += p.getValue() + p.getProcessingValue() + p.getIntValue() + p.getNormalisedValue();
        sum += p.getBoolValue() ? 1.0 : 0.0;
        p.setChangeBits (Parameter::dspChange);
        sum += p.testChangeBits (Parameter::dspChange) ? 1.0 : 0.0;
        sum += p.consumeChangeBits (Parameter::dspChange) ? 1.0 : 0.0;
    }
    EXPECT_TRUE (guard.stop().isClean());
    EXPECT_GT (sum, 0.0);
}
