/*
 * Checks the wording of the settings' texts: the word for the plugin format, the latency text and
 * the about text. The first two are compared whole against tables. The about text holds a build
 * date and an architecture that differ from build to build, so it is split into lines, and those
 * parts are compared with what BuildStamp and architectureWord() return.
 */
#include <gtest/gtest.h>

#include <regex>

#include "framework/editor/BuildStamp.h"
#include "framework/editor/SettingsTexts.h"

TEST (SettingsTextsTest, FormatWordsByWrapperName)
{
    using P = juce::AudioProcessor;
    const std::pair<P::WrapperType, const char*> cases[] = {
        { P::wrapperType_VST, " VST" },       { P::wrapperType_VST3, " VST3" }, { P::wrapperType_AudioUnit, " AU" },
        { P::wrapperType_AAX, " AAX" },       { P::wrapperType_LV2, " LV2" },   { P::wrapperType_Standalone, " Standalone" },
        { P::wrapperType_Undefined, "" },
    };

    for (const auto& [wrapper, word] : cases)
        EXPECT_EQ (SettingsTexts::formatWord (wrapper), word) << word;
}

TEST (SettingsTextsTest, LatencyTextInSamplesMillisecondsAndRate)
{
    struct Case { int samples; double rate; const char* text; };
    // Milliseconds are samples / rate * 1000: 480 at 48000 Hz gives 10.000, and 1 at 88200 Hz
    // gives 0.0113, shown as 0.011. A rate of 0 must give 0.000, not a division by zero. A whole
    // rate prints without decimals, 22050.5 keeps its fraction.
    const Case cases[] = {
        { 0, 44100.0, "Plugin Latency: 0 samples (0.000 ms)\n\nI/O Sample-Rate: 44100 Hz" },
        { 480, 48000.0, "Plugin Latency: 480 samples (10.000 ms)\n\nI/O Sample-Rate: 48000 Hz" },
        { 100, 0.0, "Plugin Latency: 100 samples (0.000 ms)\n\nI/O Sample-Rate: 0 Hz" },
        { 1, 88200.0, "Plugin Latency: 1 samples (0.011 ms)\n\nI/O Sample-Rate: 88200 Hz" },
        { 0, 22050.5, "Plugin Latency: 0 samples (0.000 ms)\n\nI/O Sample-Rate: 22050.5 Hz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (SettingsTexts::latencyText (c.samples, c.rate), c.text);
}

TEST (SettingsTextsTest, AboutTextNamesVersionFormatAndBuildArchitecture)
{
    const auto text = SettingsTexts::aboutText ("1.1.1", juce::AudioProcessor::wrapperType_LV2);
    const auto lines = juce::StringArray::fromLines (text);

    EXPECT_EQ (lines[0], "Version: 1.1.1");
    EXPECT_EQ (lines[1], "Build date: " + juce::String (BuildStamp::dateAndTime()));
    // The day is padded with a space, not a zero, as in the compiler's __DATE__, hence the [ 1-3]
    // before its last digit.
    EXPECT_TRUE (std::regex_match (BuildStamp::dateAndTime(),
                                   std::regex ("[A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}, [0-2][0-9]:[0-5][0-9]:[0-5][0-9]")))
        << BuildStamp::dateAndTime();
    EXPECT_EQ (lines[2], "Format: LV2" + SettingsTexts::architectureWord());
    EXPECT_FALSE (text.contains ("Intel"));
    EXPECT_TRUE (lines[3].isEmpty());
    EXPECT_TRUE (text.endsWith ("\n"));
#if JUCE_64BIT && JUCE_INTEL
    EXPECT_EQ (SettingsTexts::architectureWord(), " 64bit (x86_64)");
#endif
}
