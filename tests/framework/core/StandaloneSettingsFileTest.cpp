#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include "framework/core/RefusedSettingsFiles.h"
#include "framework/core/StandaloneSettingsFile.h"
#include "support/TempConfigDir.h"

namespace
{
using Outcome = StandaloneSettingsFile::Outcome;

class StandaloneSettingsFileTest : public testing::Test
{
protected:
    testsupport::TempConfigDir config;
    juce::File file = config.home().getChildFile (".config/VMR Gravora REF.settings");

    void SetUp() override
    {
        RefusedSettingsFiles::takeNotices();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
    }

    // The file as JUCE's Standalone writes it: the window's place, an audio setup and
    // the plug-in's state.
    void writeAsJuceDoes (juce::PropertiesFile::StorageFormat format = juce::PropertiesFile::storeAsXML)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = format;
        juce::PropertiesFile properties (file, options);
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "ALSA");
        setup.setAttribute ("audioOutputDeviceName", "Out <1> & \"2\"");
        properties.setValue ("audioSetup", &setup);
        const char state[] = "VC2!\x05\0\0\0<a/>";
        properties.setValue ("filterState", juce::MemoryBlock (state, sizeof (state)).toBase64Encoding());
        properties.setValue ("windowX", 10);
        properties.setValue ("lastStateFile", "/music/mix <b>.state"); // not an element, kept as text
        ASSERT_TRUE (properties.save());
    }

    juce::String refusedReason() const
    {
        const auto notices = RefusedSettingsFiles::takeNotices();
        return notices.size() == 1 ? notices.front().reason : juce::String ("notices: ") + juce::String ((int) notices.size());
    }
};

TEST_F (StandaloneSettingsFileTest, AFileJuceWroteIsKeptForJuceToRead)
{
    EXPECT_EQ (StandaloneSettingsFile::check (file), Outcome::usable);
    writeAsJuceDoes();
    EXPECT_EQ (StandaloneSettingsFile::check (file), Outcome::usable);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (RefusedSettingsFiles::takeNotices().empty());

    juce::PropertiesFile properties (file, {});
    EXPECT_EQ (properties.getIntValue ("windowX"), 10);
    EXPECT_EQ (properties.getXmlValue ("audioSetup")->getStringAttribute ("audioOutputDeviceName"), "Out <1> & \"2\"");
}

struct RefusedCase
{
    const char* name;
    juce::String text;
    const char* reason;
};

std::string caseName (const testing::TestParamInfo<RefusedCase>& info)
{
    return info.param.name;
}

juce::String properties (const juce::String& values)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n" + values + "</PROPERTIES>\n";
}

class RefusedStandaloneSettings : public StandaloneSettingsFileTest,
                                  public testing::WithParamInterface<RefusedCase>
{
};

// JUCE's parser recurses on nesting (a million elements end the Standalone at every
// start); its base64 decoder sizes a block from the number in front.
INSTANTIATE_TEST_SUITE_P (
    Files, RefusedStandaloneSettings,
    testing::Values (
        RefusedCase { "MillionNestedElements", "<PROPERTIES>" + juce::String::repeatedString ("<a>", 1000000), "is nested too deeply" },
        RefusedCase { "NegativeStateSize", properties ("<VALUE name=\"filterState\" val=\"-1.AA\"/>\n"), "holds a damaged plug-in state" },
        RefusedCase { "StateShorterThanItsSize",
                      properties ("<VALUE name=\"windowX\" val=\"1\"/><VALUE name=\"filterState\" val=\"9.AAAA\"/>"),
                      "holds a damaged plug-in state" },
        RefusedCase { "DeepAudioSetupInAValue",
                      properties ("<VALUE name=\"audioSetup\" val=\"" + juce::String::repeatedString ("&lt;a&gt;", 100000) + "\"/>"),
                      "holds a damaged audio setup" },
        RefusedCase { "AudioSetupWithADeclaration",
                      properties ("<VALUE name=\"audioSetup\" val=\"&lt;!DOCTYPE a [&lt;!ENTITY e 'x'&gt;]&gt;&lt;a/&gt;\"/>"),
                      "holds a damaged audio setup" },
        // JUCE's save parses every value that begins as an element, whatever its name.
        RefusedCase { "DeepElementInAnyValue",
                      properties ("<VALUE name=\"lastStateFile\" val=\" " + juce::String::repeatedString ("&lt;a&gt;", 100000) + "\"/>"),
                      "holds a damaged value \"lastStateFile\"" }),
    caseName);

TEST_P (RefusedStandaloneSettings, IsSetAsideWithANoticeBeforeJuceReadsIt)
{
    ASSERT_TRUE (file.replaceWithText (GetParam().text, false, false, "\n"));
    EXPECT_EQ (StandaloneSettingsFile::check (file), Outcome::setAside);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (file.getSiblingFile (file.getFileName() + ".refused").loadFileAsString(), GetParam().text);
    EXPECT_EQ (refusedReason(), GetParam().reason);
}

// JUCE reads a binary settings file before it tries XML; the Standalone writes XML only.
TEST_F (StandaloneSettingsFileTest, ABinarySettingsFileIsSetAside)
{
    writeAsJuceDoes (juce::PropertiesFile::storeAsCompressedBinary);
    EXPECT_EQ (StandaloneSettingsFile::check (file), Outcome::setAside);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (refusedReason(), "is not in UTF-8, the one text encoding read");
}

// A folder (or a pipe, which would hold JUCE's read) stays where it is, unread.
TEST_F (StandaloneSettingsFileTest, WhatIsNoFileIsLeftInPlaceUnread)
{
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (StandaloneSettingsFile::check (file), Outcome::leftInPlace);
    EXPECT_TRUE (file.isDirectory());
    EXPECT_EQ (refusedReason(), "is a folder, not a file");
}
} // namespace
