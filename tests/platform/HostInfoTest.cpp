/*
 * Checks how host information names the plug-in format it runs as and whether it recognises
 * particular hosts, first for the JUCE-backed class and then for the fake used by other tests.
 */
#include <gtest/gtest.h>

#include "platform/HostInfo.h"
#include "support/FakeHostInfo.h"

TEST (HostInfo, NamesEveryWrapperByItsFormat)
{
    using W = juce::AudioProcessor::WrapperType;
    const std::pair<W, const char*> cases[] = {
        { W::wrapperType_VST3, "VST3" },
        { W::wrapperType_LV2, "LV2" },
        { W::wrapperType_Standalone, "Standalone" },
        { W::wrapperType_AudioUnit, "AU" },
        { W::wrapperType_AAX, "AAX" },
        { W::wrapperType_VST, "VST" },
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ (platform::JuceHostInfo (type).wrapperName(), juce::String (name));
}

TEST (HostInfo, TestRunnerIsNeitherReaperNorLogic)
{
    // The wrapper type is whatever the constructor was given, while the two host questions must
    // both be answered no in a test runner.
    const platform::JuceHostInfo info (juce::AudioProcessor::wrapperType_Standalone);
    EXPECT_FALSE (info.isReaper());
    EXPECT_FALSE (info.isLogic());
    EXPECT_EQ (info.wrapperType(), juce::AudioProcessor::wrapperType_Standalone);
}

TEST (HostInfo, FakeReportsWhatTheTestSets)
{
    testsupport::FakeHostInfo info;
    info.reaper = true;
    info.wrapper = juce::AudioProcessor::wrapperType_AAX;
    // Read through the base interface, as code under test would; the name "AAX" must follow from
    // the wrapper type, as no name is set.
    const platform::HostInfo& host = info;
    EXPECT_TRUE (host.isReaper());
    EXPECT_FALSE (host.isLogic());
    EXPECT_EQ (host.wrapperName(), "AAX");
}
