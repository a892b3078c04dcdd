/*
 * Puts a host-facing adapter in front of framework parameters and checks both directions. Values
 * and flags set on the manager are read through the adapter, and host calls on the adapter are
 * read back from the parameter. Tests on change bits consume them first, so that only the call
 * under test can raise them.
 */
#include <gtest/gtest.h>

#include "framework/core/VeltmoorAudioProcessorParameter.h"
#include "TestProcessor.h"

using namespace testprocessor;

namespace
{
class AdapterTest : public testing::Test
{
protected:
    std::unique_ptr<ParamManager> manager = makeManager();

    // The adapter refers to the fixture's manager, so it sees later changes there and must not
    // outlive it.
    VeltmoorAudioProcessorParameter adapter (int index) const { return { *manager, index }; }
};

struct StepCase
{
    int index;
    int steps;
    bool discrete, boolean;
    // Empty for continuous parameters, whose step count is JUCE's default of 0x7fffffff.
    std::vector<juce::String> valueStrings;
};
} // namespace

TEST_F (AdapterTest, StepsAndValueStringsFollowTheKind)
{
    const StepCase cases[] = {
        { gain, 0x7fffffff, false, false, {} },
        { cutoff, 0x7fffffff, false, false, {} },
        { enable, 2, true, true, { "Off", "On" } },
        { quality, 3, true, false, { "Eco", "Normal", "Precise" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        const auto a = adapter (c.index);
        EXPECT_EQ (a.getNumSteps(), c.steps);
        EXPECT_EQ (a.isDiscrete(), c.discrete);
        EXPECT_EQ (a.isBoolean(), c.boolean);
        const auto strings = a.getAllValueStrings();
        EXPECT_EQ (std::vector<juce::String> (strings.begin(), strings.end()), c.valueStrings);
    }
}

TEST_F (AdapterTest, AnswersFromTheFrameworkParameter)
{
    const auto a = adapter (gain);
    manager->getParameter (gain).setValue (true, 12.0);

    EXPECT_EQ (a.getParameterID(), "Gain");
    // The length limit of 2 does not shorten the name.
    EXPECT_EQ (a.getName (2), "Output Gain");
    EXPECT_EQ (a.getLabel(), "dB");
    // 12 dB in -24..24 is (12 + 24) / 48 = 0.75; the default of 0 dB is 24 / 48 = 0.5.
    EXPECT_FLOAT_EQ (a.getValue(), 0.75f);
    EXPECT_FLOAT_EQ (a.getDefaultValue(), 0.5f);
    EXPECT_EQ (a.getText (0.25f, 2), "-12.0");
    EXPECT_EQ (a.getCurrentValueAsText(), "12.0");
    EXPECT_EQ (a.getCategory(), juce::AudioProcessorParameter::genericParameter);
}

TEST_F (AdapterTest, ContinuousParametersShowTheirOwnRangeToRangedHosts)
{
    const auto gainAdapter = adapter (gain);
    EXPECT_EQ (gainAdapter.getNormalisableRange().start, -24.0f);
    EXPECT_EQ (gainAdapter.getNormalisableRange().end, 24.0f);
    EXPECT_FLOAT_EQ (gainAdapter.convertTo0to1 (-6.0f), 0.375f);
    EXPECT_NEAR (adapter (cutoff).convertFrom0to1 (adapter (cutoff).convertTo0to1 (1000.0f)), 1000.0f, 0.01f);

    const auto qualityAdapter = adapter (quality);
    // A stepped parameter shows the plain 0..1 range, so conversion returns its input unchanged.
    EXPECT_EQ (qualityAdapter.getNormalisableRange().end, 1.0f);
    EXPECT_FLOAT_EQ (qualityAdapter.convertFrom0to1 (0.5f), 0.5f);
}

TEST_F (AdapterTest, FlagsBecomeHostProperties)
{
    EXPECT_FALSE (adapter (enable).isAutomatable());
    EXPECT_TRUE (adapter (gain).isAutomatable());
    EXPECT_TRUE (adapter (tone).isMetaParameter());
    EXPECT_FALSE (adapter (gain).isMetaParameter());
    EXPECT_FALSE (adapter (gain).isOrientationInverted());
}

TEST_F (AdapterTest, TextItCannotReadGivesTheCurrentValue)
{
    const auto a = adapter (gain);
    manager->getParameter (gain).setValue (true, 6.0);

    EXPECT_FLOAT_EQ (a.getValueForText ("-6.0"), 0.375f);
    // Unreadable text falls back to the current 6 dB, which is (6 + 24) / 48 = 0.625.
    EXPECT_FLOAT_EQ (a.getValueForText ("loud"), 0.625f);
    EXPECT_FLOAT_EQ (adapter (quality).getValueForText ("Precise"), 1.0f);
}

TEST_F (AdapterTest, HostValuesMarkTheDspAndTheEditorButNotTheHost)
{
    auto a = adapter (tone);
    auto& tone = manager->getParameter (testprocessor::tone);
    tone.consumeChangeBits (Parameter::allChanges);

    // Sending the value already held must raise no bit, or an echo from the host would count as a
    // change.
    a.setValue (tone.getNormalisedValue());
    EXPECT_FALSE (tone.testChangeBits (Parameter::allChanges));

    a.setValue (0.8f);
    EXPECT_EQ (tone.getValueText(), "8.0");
    EXPECT_TRUE (tone.testChangeBits (Parameter::dspChange));
    EXPECT_TRUE (tone.testChangeBits (Parameter::controlChange));
    EXPECT_FALSE (tone.testChangeBits (Parameter::hostChange));
}

// A host's value of a stepped parameter is held at its nearest step, also where the step
// does not change, and the host is told the step it did not send.
TEST_F (AdapterTest, SteppedParametersHoldTheHostsValueAtItsStep)
{
    // The cases run in order on one manager. Quality has the steps 0..2: 0.8 scales to 1.6, goes
    // to step 2 and is held as 1.0, while 0.3 scales to 0.6, goes to step 1 and is held as 0.5.
    // Enable at 0.4 follows 0.25, so its step stays Off and the host must still be told. Tone has
    // no steps and keeps 0.37.
    const struct
    {
        int index;
        float sent, held;
    } cases[] = {
        { enable, 0.75f, 1.0f }, { enable, 0.25f, 0.0f },  { enable, 0.4f, 0.0f },    { enable, 1.0f, 1.0f },
        { quality, 0.8f, 1.0f }, { quality, 0.3f, 0.5f }, { quality, 0.5f, 0.5f }, { tone, 0.37f, 0.37f },
    };
    for (const auto& c : cases)
    {
        auto a = adapter (c.index);
        auto& parameter = manager->getParameter (c.index);
        parameter.consumeChangeBits (Parameter::allChanges);
        a.setValue (c.sent);
        const auto label = parameter.getName() + " " + juce::String (c.sent);
        EXPECT_FLOAT_EQ (a.getValue(), c.held) << label;
        EXPECT_EQ (parameter.testChangeBits (Parameter::hostChange), c.held != c.sent) << label;
    }
}

TEST_F (AdapterTest, IndicesOutsideTheListAnswerForTheFallback)
{
    // One below the first index and one past the last.
    for (int index : { -1, (int) parameterCount })
        EXPECT_EQ (adapter (index).getName (64), "invalid");
}
