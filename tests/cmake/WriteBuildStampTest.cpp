#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
// Runs the stamp script as the build does, at a fixed time, and returns the source it wrote.
juce::String stampAt (const juce::String& epochSeconds)
{
    const auto folder = juce::File::createTempFile ("stamp");
    folder.createDirectory();
    const auto output = folder.getChildFile ("BuildStamp.cpp");
    juce::ChildProcess cmake;
    const juce::StringArray command { "env", "SOURCE_DATE_EPOCH=" + epochSeconds, GRAVORA_CMAKE_COMMAND,
                                      "-DOUTPUT=" + output.getFullPathName(), "-P", GRAVORA_BUILD_STAMP_SCRIPT };
    if (! cmake.start (command) || ! cmake.waitForProcessToFinish (30000) || cmake.getExitCode() != 0)
        return "failed: " + cmake.readAllProcessOutput();
    const auto text = output.loadFileAsString();
    folder.deleteRecursively();
    return text;
}
} // namespace

// The compiler's layout: a single-digit day is padded with a blank, the time is UTC.
TEST (WriteBuildStampTest, WritesTheDateAndTimeInTheCompilersLayout)
{
    const std::pair<const char*, const char*> cases[] {
        { "1680556009", "return \"Apr  3 2023, 21:06:49\";" },
        { "1797066307", "return \"Dec 12 2026, 09:05:07\";" },
    };
    for (const auto& [epoch, line] : cases)
    {
        const auto source = stampAt (epoch);
        EXPECT_TRUE (source.contains (line)) << source;
        EXPECT_TRUE (source.contains ("const char* BuildStamp::dateAndTime()")) << source;
    }
}
