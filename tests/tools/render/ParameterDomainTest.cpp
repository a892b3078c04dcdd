/*
 * Checks how the values a parameter takes are described, read from typed text and placed between 0
 * and 1. A domain is built from given texts, stepped or ranged, or from a live JUCE parameter.
 * Reading gives a step for the one kind and the text of a number for the other; a refusal names
 * the parameter, the text and what it takes.
 */
#include <gtest/gtest.h>

#include "tools/render/ParameterDomain.h"

namespace
{
const juce::StringArray pickupTexts { "Lathe: Input", "Lathe: Feedbk", "Pickup: Hifi", "Pickup: Club", "Pickup: Midfi" };

// Copies nothing from later definitions: pickupTexts has to stand above it, as objects in one file
// are initialised in the order they are defined.
const ParameterDomain pickupType = ParameterDomain::stepped ("Pickup Type", pickupTexts);
const ParameterDomain inputTrim = ParameterDomain::ranged ("Input Trim", "-24.0", "0.0", "dB");
// Shown high end first, as an inverted parameter shows it.
const ParameterDomain inverted = ParameterDomain::ranged ("Depth", "10", "-10", "");
// Ends shown with the unit, as some plug-ins show them.
const ParameterDomain latheGainWithUnits = ParameterDomain::ranged ("Lathe Gain", "-12.0 dB", "+12.0 dB", "dB");
// Neither end is a number, so there are no bounds: 1e6 passes, inf does not, and the refusal names
// only the unit. That unit starts with digits itself, which must not run into the number.
const ParameterDomain openRange = ParameterDomain::ranged ("Position", "start", "end", "30 min.");

const juce::String pickupError =
    ": it takes one of Lathe: Input | Lathe: Feedbk | Pickup: Hifi | Pickup: Club | Pickup: Midfi";
const juce::String trimError = ": it takes a number from -24.0 to 0.0 dB";

// A case that is read sets either step or number, and the other keeps its -1 or empty text; a
// refused case sets neither and gives the whole error.
struct ReadCase
{
    const ParameterDomain* domain;
    const char* text;
    int step;           // expected value text, or -1
    const char* number; // expected number for the plug-in, or empty
    juce::String error; // expected error, or empty when the text is read
};
} // namespace

TEST (ParameterDomain, ReadsValueTextsAndNumbersInRangeAndRefusesTheRest)
{
    // Choices match whatever their case and outer spaces, so "  pickup: HIFI " is step 2, but part
    // of a text or a step's index is refused. A number keeps its typed spelling, less the unit:
    // -2.4e1 stays so, and as -24 it is just in range.
    const ReadCase cases[] = {
        { &pickupType, "Pickup: Club", 3, "", {} },
        { &pickupType, "  pickup: HIFI ", 2, "", {} },
        { &pickupType, "Hifi", -1, "", "Pickup Type cannot be \"Hifi\"" + pickupError },
        { &pickupType, "2", -1, "", "Pickup Type cannot be \"2\"" + pickupError },
        { &pickupType, "", -1, "", "Pickup Type cannot be \"\"" + pickupError },
        { &inputTrim, "-6", -1, "-6", {} },
        { &inputTrim, "-24", -1, "-24", {} },
        { &inputTrim, "0", -1, "0", {} },
        { &inputTrim, "-6.5 dB", -1, "-6.5", {} },
        { &inputTrim, "-3db", -1, "-3", {} },
        { &inputTrim, "-2.4e1", -1, "-2.4e1", {} },
        { &inputTrim, "abc", -1, "", "Input Trim cannot be \"abc\"" + trimError },
        { &inputTrim, "3", -1, "", "Input Trim cannot be \"3\"" + trimError },
        { &inputTrim, "-24.01", -1, "", "Input Trim cannot be \"-24.01\"" + trimError },
        { &inputTrim, "-6 Hz", -1, "", "Input Trim cannot be \"-6 Hz\"" + trimError },
        { &inputTrim, "-6x", -1, "", "Input Trim cannot be \"-6x\"" + trimError },
        { &inputTrim, "nan", -1, "", "Input Trim cannot be \"nan\"" + trimError },
        { &inputTrim, "-1e999", -1, "", "Input Trim cannot be \"-1e999\"" + trimError },
        { &inputTrim, "0x10", -1, "", "Input Trim cannot be \"0x10\"" + trimError },
        { &inputTrim, "- 6", -1, "", "Input Trim cannot be \"- 6\"" + trimError },
        { &inverted, "-10", -1, "-10", {} },
        { &inverted, "10", -1, "10", {} },
        { &inverted, "11", -1, "", "Depth cannot be \"11\": it takes a number from -10 to 10" },
        { &latheGainWithUnits, "+12 dB", -1, "+12", {} },
        { &latheGainWithUnits, "13", -1, "", "Lathe Gain cannot be \"13\": it takes a number from -12.0 to +12.0 dB" },
        { &openRange, "1e6 30 min.", -1, "1e6", {} },
        { &openRange, "inf", -1, "", "Position cannot be \"inf\": it takes a number in 30 min." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // Fresh for each case, so that an earlier refusal's text cannot pass for this one's.
        juce::String error;
        const auto value = c.domain->read (c.text, error);
        EXPECT_EQ (error, c.error);
        ASSERT_EQ (value.has_value(), c.error.isEmpty());
        if (value.has_value())
        {
            EXPECT_EQ (value->step, c.step);
            EXPECT_EQ (value->number, juce::String (c.number));
        }
    }
}

TEST (ParameterDomain, StepsLieEvenlyFromZeroToOne)
{
    // Five texts leave four gaps, so step 3 lies at 3 / 4 = 0.75 and the last step at 1.
    EXPECT_FLOAT_EQ (pickupType.positionOfStep (0), 0.0f);
    EXPECT_FLOAT_EQ (pickupType.positionOfStep (3), 0.75f);
    EXPECT_FLOAT_EQ (pickupType.positionOfStep (4), 1.0f);
}

// Built as a host sees a plug-in's parameters: stepped ones by their texts at each
// step, all others by the texts at both ends and the unit.
TEST (ParameterDomain, DescribesParametersFromWhatTheyShow)
{
    juce::AudioParameterChoice slope ("slope", "Slope", { "6 dB/Oct", "12 dB/Oct", "18 dB/Oct" }, 1);
    juce::AudioParameterBool active ("active", "Active", true);
    // The text function shows one decimal, hence the ends -12.0 and 12.0; the unit comes from the
    // label.
    juce::AudioParameterFloat gain (
        "gain", "Gain", { -12.0f, 12.0f }, 0.0f,
        juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (
            [] (float v, int) { return juce::String (v, 1); }));
    juce::AudioParameterInt percent ("percent", "Amount", 0, 100, 10, juce::AudioParameterIntAttributes().withLabel ("%"));
    // Its ends read early and late, which give no range, and it has no label, so the description
    // is a number and nothing more.
    juce::AudioParameterFloat position (
        "position", "Position", { 0.0f, 1.0f }, 0.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float v, int)
                                                                           { return v > 0.0f ? "late" : "early"; }));

    const struct
    {
        juce::AudioProcessorParameter* parameter;
        const char* description;
    } cases[] = {
        { &slope, "one of 6 dB/Oct | 12 dB/Oct | 18 dB/Oct" },
        { &active, "one of Off | On" },
        { &gain, "a number from -12.0 to 12.0 dB" },
        // a hundred and one steps read better as a range
        { &percent, "a number from 0 to 100 %" },
        { &position, "a number" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter->getName (100));
        EXPECT_EQ (ParameterDomain::of (*c.parameter).describe(), c.description);
    }
}
