/*
 * Drives a small product through the calls a host makes: construction, preparing, rendering,
 * releasing and choosing programs. After each step the tests look at the base's own state, at what
 * TestProcessor recorded from the blocks it was handed, or at the settings files on disk. The
 * processor registry and the settings store are shared by the whole process and outlive a single
 * processor, so the last tests depend on exactly when the last live processor is destroyed. Blocks
 * checked for real-time behaviour run under a guard that counts allocations and locks.
 */
#include <gtest/gtest.h>

#include "framework/core/LiveProcessorRegistry.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/SettingsXml.h"
#include "ProcessorListenerLog.h"
#include "support/FakeHostInfo.h"
#include "support/RealtimeGuard.h"
#include "TestProcessor.h"

using namespace testprocessor;

namespace
{
juce::File settingsFile (const juce::String& name)
{
    return juce::File (getLocalDataFile (testproduct::info(), name));
}

// Parses the file on disk instead of asking the shared store, so it proves that a value was really
// written. The "<absent>" marker keeps a missing file or key apart from an empty value.
juce::String productSetting (const juce::String& section, const juce::String& key)
{
    const auto root = SettingsXml::parseFile (settingsFile (testproduct::info().settingsFileName()));
    juce::String value;
    return root != nullptr && SettingsXml::findSettingAttribute (*root, section, key, {}, value) ? value : "<absent>";
}

// Gives neighbouring samples and channels different values, so a shifted or swapped copy shows up.
// Channel 1 at sample 999 holds first + 1.0, for example.
void fill (juce::AudioBuffer<float>& buffer, float first)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (channel, i, first + 0.001f * (float) (i + channel));
}
} // namespace

//==============================================================================
TEST (VeltmoorAudioProcessor, BuildsOneHostParameterPerParameterInHostOrder)
{
    // Without a host order, host positions equal framework indices.
    TestProcessor identity;
    ASSERT_EQ ((int) identity.hostParameters.size(), (int) parameterCount);
    ASSERT_EQ (identity.getParameters().size(), (int) parameterCount);

    for (int k = 0; k < parameterCount; ++k)
    {
        EXPECT_EQ (identity.hostParameters[(size_t) k]->getFrameworkIndex(), k);
        // JUCE's own list and the base's list must point to the same objects, not to equal copies.
        EXPECT_EQ (identity.getParameters()[k], identity.hostParameters[(size_t) k]);
    }

    EXPECT_EQ (identity.getBypassParameter(), identity.hostParameters[bypass]);
    // Only tone carries the metaParameter flag, which puts it on the priority list.
    EXPECT_EQ (identity.priorityList, std::vector<int> { tone });

    // Fully reversed, so the last framework index, tone, lands at host position 0.
    TestProcessor reordered (makeManager(), { 6, 5, 4, 3, 2, 1, 0 });
    EXPECT_EQ (reordered.hostParameters[0]->getName (64), "Tone");
    EXPECT_EQ (reordered.getHostPosition (tone), 0);
    EXPECT_EQ (reordered.getBypassParameter()->getName (64), "Bypass");

    // Too short and with 0 twice, this order cannot place every parameter once, so the base falls
    // back to declaration order.
    TestProcessor notAPermutation (makeManager(), { 0, 0, 1 });
    EXPECT_EQ (notAPermutation.hostParameters[0]->getName (64), "Output Gain");
    EXPECT_EQ (notAPermutation.getHostPosition (tone), (int) tone);
}

TEST (VeltmoorAudioProcessor, WithoutBypassOrPriorityParametersHasNeither)
{
    auto manager = std::make_unique<ParamManager> (testproduct::info(), 1, 1, 0);
    manager->setParameter (0, std::make_unique<Parameter> ("Level", "", "", 1, "", 0.0, 1.0, 0.5, 0));
    TestProcessor processor (std::move (manager));

    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_TRUE (processor.priorityList.empty());
}

TEST (VeltmoorAudioProcessor, AFreshInstallationGetsItsSettingsFiles)
{
    TestProcessor processor;

    // Constructing the processor is enough to write the files; nothing has been prepared or saved
    // yet.
    const auto global = SettingsXml::parseFile (settingsFile ("global.conf"));
    ASSERT_NE (global, nullptr);
    for (const auto* name : { "sliderMode", "mouseSensitivity", "useOpenGL", "checkForUpdate", "showUpdateNotifications",
                              "cacheAnalyzedAudioFiles", "id" })
        EXPECT_NE (SettingsXml::findChildIgnoringCase (*global, name), nullptr) << name;

    // The id must lie in 0..99999999 and be the same in the file and in memory, so that the
    // running processor and the next one to read the file agree.
    const int id = SettingsXml::findChildIgnoringCase (*global, "id")->getAllSubText().getIntValue();
    EXPECT_TRUE (juce::isPositiveAndBelow (id, 100000000));
    EXPECT_EQ (processor.globalSettings.getParameter (GlobalParamList::id).getIntValue(), id);

    EXPECT_EQ (productSetting ("rendering", "always_highest_quality"), "no");
    EXPECT_EQ (productSetting ("on_load", "AAX_stepped_force_old_behavior"), "0");
    EXPECT_EQ (productSetting ("on_load", "AAX_useLegacyPluginID"), "0");
    EXPECT_FALSE (processor.alwaysHighestQuality);
    EXPECT_EQ (processor.getName(), "Test Product");
}

TEST (VeltmoorAudioProcessor, OnlyALowerCaseYesTurnsOnTheHighestQuality)
{
    const struct
    {
        const char* value;
        bool expected;
    } cases[] = { { "yes", true }, { "Yes", false }, { "no", false }, { "1", false } };

    TestProcessor processor;
    SettingsFileLocation location (testproduct::info());

    for (const auto& c : cases)
    {
        SettingsStore::shared().setGlobalSetting (location, "rendering", "always_highest_quality", c.value);
        // The flag follows a changed setting when the processor is prepared, so each value needs
        // its own call.
        processor.prepareToPlay (44100.0, 64);
        EXPECT_EQ (processor.alwaysHighestQuality.load(), c.expected) << c.value;
    }
}

//==============================================================================
TEST (VeltmoorAudioProcessor, PreparingAtANewRateResizesTheRampsAndRemarksRateDependentParameters)
{
    // A ramp lasts a tenth of a second: 48000 / 10 = 4800 steps and 44100 / 10 = 4410. The second
    // entry repeats the rate to show that an unchanged rate marks nothing again.
    const struct
    {
        double rate;
        int steps;
        bool remarked;
    } sequence[] = { { 48000.0, 4800, true }, { 48000.0, 4800, false }, { 44100.0, 4410, true } };

    TestProcessor processor;
    // Ramps have a usable length even before the first prepare, the one that fits 44100 Hz.
    EXPECT_EQ (processor.valueRamps.front().stepCount, 4410);
    EXPECT_FALSE (processor.isPrepared);

    for (const auto& step : sequence)
    {
        // Building the manager or the previous round may have left bits set. Clearing them means
        // that any bit found below comes from prepareToPlay.
        for (int i = 0; i < parameterCount; ++i)
            processor.parameter (i).consumeChangeBits (Parameter::allChanges);

        processor.prepareToPlay (step.rate, 512);

        EXPECT_TRUE (processor.isPrepared);
        EXPECT_EQ (processor.preparedSampleRate, step.rate);
        EXPECT_EQ (processor.valueRamps.back().stepCount, step.steps);
        EXPECT_DOUBLE_EQ (processor.valueRamps.back().stepReciprocal, 1.0 / step.steps);
        // Gain has the dependsOnSampleRate flag and tone does not, so a new rate marks gain alone
        // of the two.
        EXPECT_EQ (processor.parameter (gain).testChangeBits (Parameter::allChanges), step.remarked);
        EXPECT_FALSE (processor.parameter (tone).testChangeBits (Parameter::allChanges));
    }
}

TEST (VeltmoorAudioProcessor, AnUnusableRateKeepsThePreviousOne)
{
    TestProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    // Not a number, zero, negative and infinite: none of them gives a ramp length, so the rate and
    // the 4800 steps from the valid call must survive.
    for (double rate : { std::nan (""), 0.0, -44100.0, HUGE_VAL })
    {
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.preparedSampleRate, 48000.0);
        EXPECT_EQ (processor.valueRamps.front().stepCount, 4800);
    }
}

TEST (VeltmoorAudioProcessor, ReleasingStopsRampsAtTheirTarget)
{
    TestProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    // Set by hand to a ramp caught midway, with current and target values far apart, so that a
    // jump to the target can be told from a ramp that was merely halted.
    auto& ramp = processor.valueRamps[tone];
    ramp.running = true;
    ramp.stepPosition = 100;
    ramp.increment = 0.01;
    ramp.currentValue = 1.0;
    ramp.targetValue = 7.0;
    processor.setLatencyDeferred (64); // held: a host that tells nothing of its transport plays
    ASSERT_TRUE (processor.latencyHoldBack.latencyPending());

    processor.releaseResources();

    EXPECT_FALSE (processor.isPrepared);
    EXPECT_FALSE (ramp.running);
    EXPECT_EQ (ramp.stepPosition, 0);
    EXPECT_EQ (ramp.increment, 0.0);
    EXPECT_EQ (ramp.currentValue, 7.0);
    // No latency change may stay held back once playback has stopped: the requested latency and
    // the one the host sees must agree again.
    EXPECT_FALSE (processor.latencyHoldBack.latencyPending());
    EXPECT_EQ (processor.latencyHoldBack.requestedLatency(), processor.getLatencySamples());
}

//==============================================================================
TEST (VeltmoorAudioProcessor, EveryRenderCallReachesTheDoubleProcessWithTheBypassFlag)
{
    // The expected flag is the OR of the two sources: the bypass parameter and the host calling
    // processBlockBypassed.
    const struct
    {
        bool bypassParameterOn, hostBypassed, expected;
    } cases[] = { { false, false, false }, { true, false, true }, { false, true, true }, { true, true, true } };

    TestProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> floats (2, 64);
    juce::AudioBuffer<double> doubles (2, 64);
    juce::MidiBuffer midi;

    for (const auto& c : cases)
    {
        processor.getBypassParameter()->setValue (c.bypassParameterOn ? 1.0f : 0.0f);

        for (bool doublePrecision : { false, true })
        {
            SCOPED_TRACE (testing::Message() << c.bypassParameterOn << c.hostBypassed << doublePrecision);
            // Starts at the opposite of the expected value, so a call that never reaches
            // processDoubleBlock fails instead of passing on the previous result.
            processor.lastBypassed = ! c.expected;

            if (doublePrecision)
                c.hostBypassed ? processor.processBlockBypassed (doubles, midi) : processor.processBlock (doubles, midi);
            else
                c.hostBypassed ? processor.processBlockBypassed (floats, midi) : processor.processBlock (floats, midi);

            EXPECT_EQ (processor.lastBypassed, c.expected);
        }
    }

    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
}

// One run as JUCE 7's LV2 wrapper makes it: a bypass parameter, when the processor hands
// one out, is written (and so reported to the host) before every block.
namespace
{
void runAsLv2Wrapper (juce::AudioProcessor& processor, juce::AudioBuffer<float>& block, bool enabled)
{
    juce::MidiBuffer midi;
    if (auto* parameter = processor.getBypassParameter())
    {
        // The port says "enabled" while the parameter says "bypassed", hence the inverted value.
        parameter->setValueNotifyingHost (enabled ? 0.0f : 1.0f);
        processor.processBlock (block, midi);
    }
    else if (enabled)
        processor.processBlock (block, midi);
    else
        processor.processBlockBypassed (block, midi);
}
} // namespace

TEST (VeltmoorAudioProcessor, InLv2BlocksTellTheHostNothingAndBothBypassesStillWork)
{
    TestProcessor processor;
    auto info = std::make_unique<testsupport::FakeHostInfo>();
    // The wrapper type decides whether a bypass parameter is handed out. In LV2 there must be
    // none, otherwise the wrapper would report a value to the host before each block.
    info->wrapper = juce::AudioProcessor::wrapperType_LV2;
    processor.setHostInfo (std::move (info));
    processor.prepareToPlay (48000.0, 64);
    // Attached after preparing, so the log holds only what the blocks themselves cause.
    ProcessorListenerLog log;
    processor.addListener (&log);
    juce::AudioBuffer<float> block (2, 64);

    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    for (int i = 0; i < 100; ++i)
        runAsLv2Wrapper (processor, block, true);
    EXPECT_FALSE (processor.lastBypassed);
    runAsLv2Wrapper (processor, block, false); // the host's "enabled" port off
    EXPECT_TRUE (processor.lastBypassed);
    // Checked before the parameter is set below, because that call notifies listeners by design.
    EXPECT_TRUE (log.valueChanges.empty());

    // The parameter is still the host's to automate, and the processor reads it.
    auto* parameter = processor.getParameters()[processor.getHostPosition (bypass)];
    parameter->setValueNotifyingHost (1.0f);
    // The wrapper runs a normal processBlock here, so the bypass can come only from the parameter.
    runAsLv2Wrapper (processor, block, true);
    EXPECT_TRUE (processor.lastBypassed);
    // The log is declared after the processor and destroyed before it, so it must be detached
    // first or the processor would keep a dangling pointer.
    processor.removeListener (&log);
}

TEST (VeltmoorAudioProcessor, FloatBlocksComeBackAsTheRoundedDoubleResultWithoutAllocating)
{
    TestProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> block (2, 256), input (2, 256);
    juce::MidiBuffer midi;
    fill (input, 0.3f);
    // Blocks are processed in place, so the input is kept apart for the comparison.
    block.makeCopyOf (input);

    // The guard starts after the test's own buffers exist and stops before the first expectation,
    // since both the buffers and gtest's messages may allocate.
    testsupport::RealtimeGuard guard;
    processor.processBlock (block, midi);
    const auto counts = guard.stop();

    EXPECT_TRUE (counts.isClean()) << counts.allocations << " allocations, " << counts.mutexLocks << " locks";
    EXPECT_EQ (processor.lastChannels, 2);
    // Steps of 51 visit samples 0, 51 and so on up to 255, which includes the last one. The
    // comparison is exact: the work must be done in double and rounded to float once, at the end.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 256; i += 51)
            EXPECT_EQ (block.getSample (channel, i), (float) ((double) input.getSample (channel, i) / 3.0));
}

TEST (VeltmoorAudioProcessor, AOneChannelBlockGetsASilentSecondInputAndOnlyItsChannelBack)
{
    TestProcessor processor;
    processor.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> block (2, 128);
    juce::MidiBuffer midi;
    fill (block, 0.6f); // the second channel of the first block leaves data behind
    processor.processBlock (block, midi);

    // The host passes one channel, yet the processor must still see two. A peak of 0.0 proves that
    // the second was cleared of the earlier block's data; TestProcessor would record -1.0 if it
    // were not there.
    juce::AudioBuffer<float> mono (1, 128);
    fill (mono, 0.9f);
    processor.processBlock (mono, midi);

    EXPECT_EQ (processor.lastChannels, 2);
    EXPECT_EQ (processor.secondInputPeak, 0.0);
    EXPECT_FLOAT_EQ (mono.getSample (0, 0), 0.3f);
}

TEST (VeltmoorAudioProcessor, ABlockLargerThanPreparedIsProcessedWhole)
{
    TestProcessor processor;
    processor.prepareToPlay (44100.0, 64);
    // 1000 samples against 64 prepared. The block must arrive in one call, neither cut short nor
    // split into pieces.
    juce::AudioBuffer<float> block (2, 1000);
    juce::MidiBuffer midi;
    fill (block, 0.3f);

    processor.processBlock (block, midi);
    EXPECT_EQ (processor.blocks, 1);
    EXPECT_EQ (processor.lastSamples, 1000);
    // Channel 1 at sample 999 was filled with 0.3 + 0.001 * 1000 = 1.3, so the very last sample
    // has been processed too.
    EXPECT_FLOAT_EQ (block.getSample (1, 999), (0.3f + 0.001f * 1000.0f) / 3.0f);

    // The first large block may allocate to make room. A second one of the same size must find
    // that room already there.
    testsupport::RealtimeGuard guard;
    processor.processBlock (block, midi);
    EXPECT_TRUE (guard.stop().isClean());
}

//==============================================================================
TEST (VeltmoorAudioProcessor, ProgramsAreThePresetSlots)
{
    TestProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), factorySlots + userSlots);
    EXPECT_EQ (processor.getProgramName (1), "Slot 1");

    // Changes only the live value. Slot 1 still holds the 5.0 copied when the manager was built,
    // so choosing it brings 5.0 back.
    processor.parameter (tone).setValue (true, 9.0);
    processor.setCurrentProgram (1);
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_DOUBLE_EQ (processor.parameter (tone).getValue(), 5.0);

    processor.changeProgramName (1, "Warm");
    EXPECT_EQ (processor.getProgramName (1), "Warm");
}

TEST (VeltmoorAudioProcessor, EmptyUserSlotsAndBadIndicesSelectNothing)
{
    TestProcessor processor;
    processor.parameter (tone).setValue (true, 9.0);

    // Indices 2 and 3 are the user slots, while -1 and 4 lie just outside the valid 0..3. In each
    // case program 0 stays current and the edited 9.0 is not overwritten.
    for (int index : { factorySlots, factorySlots + 1, -1, factorySlots + userSlots })
    {
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 0) << index;
        EXPECT_DOUBLE_EQ (processor.parameter (tone).getValue(), 9.0) << index;
    }
}

//==============================================================================
namespace
{
// Counts calls of the release hook; the test resets it to zero before creating its processors.
int typefaceReleases = 0;
void countTypefaceRelease() { ++typefaceReleases; }
} // namespace

TEST (VeltmoorAudioProcessor, TheRegistryHoldsLiveProcessorsAndTheLastFreesTheStores)
{
    auto& registry = LiveProcessorRegistry::instance();
    // The hook is shared by the whole process, so the installed one is kept here and put back at
    // the end.
    const auto installedRelease = LiveProcessorRegistry::getTypefaceStoreRelease();
    LiveProcessorRegistry::setTypefaceStoreRelease (countTypefaceRelease);
    typefaceReleases = 0;
    const int before = registry.size();
    // A processor still alive from elsewhere would keep the registry from emptying, and the
    // release expected below would never come.
    ASSERT_EQ (before, 0);

    auto first = std::make_unique<TestProcessor>();
    auto second = std::make_unique<TestProcessor>();
    std::vector<VeltmoorAudioProcessor*> seen;
    registry.forEach ([&] (VeltmoorAudioProcessor& p) { seen.push_back (&p); });
    EXPECT_EQ (seen.size(), 2u);
    // Processors are visited in ascending address order, whatever order they were created in.
    EXPECT_TRUE (std::is_sorted (seen.begin(), seen.end()));

    first.reset();
    EXPECT_EQ (registry.size(), 1);
    // One processor is still alive and may need the typefaces, so nothing is released yet.
    EXPECT_EQ (typefaceReleases, 0);

    second.reset();
    EXPECT_EQ (registry.size(), 0);
    EXPECT_EQ (typefaceReleases, 1);
    LiveProcessorRegistry::setTypefaceStoreRelease (installedRelease);
}

TEST (VeltmoorAudioProcessor, AfterTheLastProcessorSettingsAreReadFromTheFileAgain)
{
    SettingsFileLocation location (testproduct::info());
    juce::String value;
    {
        // The inner scope ends this processor's life before the file is edited, which frees the
        // shared settings store. The read inside it makes sure that the document was in memory
        // beforehand.
        TestProcessor processor;
        ASSERT_TRUE (SettingsStore::shared().getGlobalSetting (location, "rendering", "always_highest_quality", {}, value));
    }

    // Reading never reloads a document in memory: only a freed one shows the edit.
    const auto file = settingsFile (testproduct::info().settingsFileName());
    // Edits the file behind the store's back. "ja" is a value the framework does not write by
    // itself, so finding it later proves a fresh read.
    ASSERT_TRUE (file.replaceWithText (file.loadFileAsString().replace ("\"no\"", "\"ja\"")));

    // A new processor is alive again when the store is asked, as in normal use.
    TestProcessor later;
    ASSERT_TRUE (SettingsStore::shared().getGlobalSetting (location, "rendering", "always_highest_quality", {}, value));
    EXPECT_EQ (value, "ja");
}
